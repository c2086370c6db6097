/* Preloaded into sanitizer soak runs so that no shared library is unmapped before the leak check at exit. */
/* Mesa's software GL driver keeps a few blocks in its own globals; once libEGL unloads it, LeakSanitizer no longer
   sees those globals, reports the blocks as leaked and, the driver being gone, cannot even say whose they are, so no
   suppression can name them. With every library left mapped (the process ends right after) such memory counts as
   reachable, while memory our own code loses is still reported: the game never unloads a library of its own. */
#include <stddef.h>

int dlclose(void* handle) {
  (void)handle;
  return 0;
}
