// Bounds how many triangles the driver holds queued and not yet drawn, whatever a frame asks for.
#pragma once

#include <cstddef>
#include <deque>

namespace trevox {

// A software rasterizer keeps every triangle it was given in its bins until it draws them, so a frame of many
// triangles (a swarm of models, a shower of particles) holds memory in proportion to them. After every
// `trianglesPerFence` triangles the queue is flushed behind a fence, so the driver starts drawing early; once
// more than `fencesAhead` fences are outstanding the oldest is waited for. Only GL sync objects are used: the
// picture is the one an unbroken frame gives.
class GlQueueLimit {
 public:
  GlQueueLimit(size_t trianglesPerFence, size_t fencesAhead);
  ~GlQueueLimit();
  GlQueueLimit(const GlQueueLimit&) = delete;
  GlQueueLimit& operator=(const GlQueueLimit&) = delete;

  // Called after each GL draw with its triangle count.
  void Submitted(size_t triangles);
  size_t FencesOutstanding() const { return fences_.size(); }

 private:
  size_t trianglesPerFence_, fencesAhead_;
  size_t sinceFence_ = 0;
  std::deque<void*> fences_;  // GLsync, oldest first
};

}  // namespace trevox
