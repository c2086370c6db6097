// Flushes the GL queue behind a fence every so many triangles and waits for the oldest fence past the limit.
#include "platform/gl/gl_queue_limit.h"

#include <epoxy/gl.h>

namespace trevox {

GlQueueLimit::GlQueueLimit(size_t trianglesPerFence, size_t fencesAhead)
    : trianglesPerFence_(trianglesPerFence), fencesAhead_(fencesAhead) {}

GlQueueLimit::~GlQueueLimit() {
  for (void* f : fences_) glDeleteSync(static_cast<GLsync>(f));
}

void GlQueueLimit::Submitted(size_t triangles) {
  sinceFence_ += triangles;
  if (sinceFence_ < trianglesPerFence_) return;
  sinceFence_ = 0;
  fences_.push_back(glFenceSync(GL_SYNC_GPU_COMMANDS_COMPLETE, 0));
  glFlush();
  while (fences_.size() > fencesAhead_) {
    auto oldest = static_cast<GLsync>(fences_.front());
    glClientWaitSync(oldest, GL_SYNC_FLUSH_COMMANDS_BIT, ~GLuint64{0});
    glDeleteSync(oldest);
    fences_.pop_front();
  }
}

}  // namespace trevox
