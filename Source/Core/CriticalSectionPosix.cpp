#include "Core/CriticalSection.h"

#include <system_error>

// A system without priority inheritance gets the default protocol.
TCriticalSection::TCriticalSection() {
  pthread_mutexattr_t Attributes;
  int Error = pthread_mutexattr_init(&Attributes);
  if (Error == 0) {
    pthread_mutexattr_setprotocol(&Attributes, PTHREAD_PRIO_INHERIT);
    Error = pthread_mutex_init(&FMutex, &Attributes);
    pthread_mutexattr_destroy(&Attributes);
  }
  if (Error != 0) throw std::system_error(Error, std::generic_category(), "The module lock could not be created");
}

TCriticalSection::~TCriticalSection() { pthread_mutex_destroy(&FMutex); }

void TCriticalSection::Enter() { pthread_mutex_lock(&FMutex); }
void TCriticalSection::Leave() { pthread_mutex_unlock(&FMutex); }
bool TCriticalSection::TryEnter() { return pthread_mutex_trylock(&FMutex) == 0; }
