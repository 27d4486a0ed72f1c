// A stand-in for the ALSA sequencer, preloaded into Qtractor where there is no
// /dev/snd/seq: Qtractor will not start its engine without a sequencer client.
// Each call Qtractor makes on a sequencer handle succeeds on one fake handle
// with nothing connected: no clients or ports to list, no input, output
// dropped. The calls that only fill or read info records stay alsa-lib's.
#include <poll.h>
#include <unistd.h>

#include <cerrno>

// alsa-lib's records, only passed through here.
struct snd_seq_t;
struct snd_seq_event_t;
struct snd_seq_client_info_t;
struct snd_seq_port_info_t;
struct snd_seq_port_subscribe_t;
struct snd_seq_query_subscribe_t;
struct snd_seq_queue_status_t;
struct snd_seq_queue_tempo_t;
struct snd_seq_queue_timer_t;
struct snd_seq_remove_events_t;

namespace {

// Only its address is used: it is the handle.
char FakeSequencer;
snd_seq_t* const kHandle = reinterpret_cast<snd_seq_t*>(&FakeSequencer);
// The first number alsa-lib gives a user client.
constexpr int kClientId = 128;
int NextPort = 0;
// The handle's descriptor: a pipe that nothing writes to, so that a poll on it
// only times out and a notifier on it never fires.
int Quiet[2] = {-1, -1};

}  // namespace

extern "C" {

int snd_seq_open(snd_seq_t** Handle, const char*, int, int) {
  if (Quiet[0] < 0 && pipe(Quiet) != 0) return -errno;
  *Handle = kHandle;
  return 0;
}
int snd_seq_close(snd_seq_t*) { return 0; }
int snd_seq_client_id(snd_seq_t*) { return kClientId; }
int snd_seq_set_client_name(snd_seq_t*, const char*) { return 0; }

int snd_seq_create_simple_port(snd_seq_t*, const char*, unsigned, unsigned) { return NextPort++; }
int snd_seq_delete_simple_port(snd_seq_t*, int) { return 0; }
int snd_seq_get_port_info(snd_seq_t*, int, snd_seq_port_info_t*) { return 0; }
int snd_seq_set_port_info(snd_seq_t*, int, snd_seq_port_info_t*) { return 0; }

int snd_seq_alloc_queue(snd_seq_t*) { return 0; }
int snd_seq_free_queue(snd_seq_t*, int) { return 0; }
int snd_seq_control_queue(snd_seq_t*, int, int, int, snd_seq_event_t*) { return 0; }
int snd_seq_get_queue_status(snd_seq_t*, int, snd_seq_queue_status_t*) { return 0; }
int snd_seq_get_queue_tempo(snd_seq_t*, int, snd_seq_queue_tempo_t*) { return 0; }
int snd_seq_set_queue_tempo(snd_seq_t*, int, snd_seq_queue_tempo_t*) { return 0; }
int snd_seq_set_queue_timer(snd_seq_t*, int, snd_seq_queue_timer_t*) { return 0; }

int snd_seq_poll_descriptors_count(snd_seq_t*, short) { return 1; }
int snd_seq_poll_descriptors(snd_seq_t*, pollfd* Descriptors, unsigned Space, short Events) {
  if (Space < 1) return 0;
  Descriptors[0] = {Quiet[0], Events, 0};
  return 1;
}
int snd_seq_event_input(snd_seq_t*, snd_seq_event_t** Event) {
  *Event = nullptr;
  return -EAGAIN;
}
int snd_seq_event_input_pending(snd_seq_t*, int) { return 0; }
int snd_seq_drop_input(snd_seq_t*) { return 0; }
int snd_seq_event_output(snd_seq_t*, snd_seq_event_t*) { return 0; }
int snd_seq_event_output_direct(snd_seq_t*, snd_seq_event_t*) { return 0; }
int snd_seq_drain_output(snd_seq_t*) { return 0; }
int snd_seq_drop_output(snd_seq_t*) { return 0; }
int snd_seq_remove_events(snd_seq_t*, snd_seq_remove_events_t*) { return 0; }

// Nothing else is on this sequencer.
int snd_seq_get_any_client_info(snd_seq_t*, int, snd_seq_client_info_t*) { return -ENOENT; }
int snd_seq_get_any_port_info(snd_seq_t*, int, int, snd_seq_port_info_t*) { return -ENOENT; }
int snd_seq_query_next_client(snd_seq_t*, snd_seq_client_info_t*) { return -ENOENT; }
int snd_seq_query_next_port(snd_seq_t*, snd_seq_port_info_t*) { return -ENOENT; }
int snd_seq_query_port_subscribers(snd_seq_t*, snd_seq_query_subscribe_t*) { return -ENOENT; }
int snd_seq_subscribe_port(snd_seq_t*, snd_seq_port_subscribe_t*) { return -ENOENT; }
int snd_seq_unsubscribe_port(snd_seq_t*, snd_seq_port_subscribe_t*) { return -ENOENT; }

}  // extern "C"
