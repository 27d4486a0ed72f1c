#include "GUI/ShellOpen.h"

#include <sys/wait.h>
#include <cerrno>
#include <unistd.h>

#include "GUI/WebAddress.h"

bool OpenUrl(const std::string& Url, const std::string& Opener) {
  if (!IsOpenableAddress(Url)) return false;
  // Everything the child needs is prepared before fork: after it only exec and _exit.
  char* const Argv[] = {const_cast<char*>(Opener.c_str()), const_cast<char*>(Url.c_str()), nullptr};
  pid_t Child = fork();
  if (Child < 0) return false;
  if (Child == 0) {
    // The middle process exits at once, so the opener is adopted by init and
    // never lingers as a zombie of the host.
    if (fork() == 0) {
      setsid();
      execvp(Argv[0], Argv);
      _exit(127);
    }
    _exit(0);
  }
  int Status = 0;
  while (waitpid(Child, &Status, 0) < 0 && errno == EINTR) {
  }
  return WIFEXITED(Status) && WEXITSTATUS(Status) == 0;
}
