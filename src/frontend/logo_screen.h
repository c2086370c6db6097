// The logo screen: the first screen of a run. Two logos over a dark background; on its second frame it makes
// sure a level is loaded (the slow first theme load happens while the logos show), hands over to the main
// menu and starts the music. It takes no input and cannot be skipped.
#pragma once

#include <memory>

#include "app/screen.h"

namespace trevox {

class LogoScreen final : public Screen {
 public:
  LogoScreen();
  ~LogoScreen() override;
  void Render(RenderDevice& device) override;

  int frameCount() const { return frameCount_; }

 private:
  // The registry's picture, else one read straight from its file and kept here until the hand-over.
  Texture* picture(RenderDevice& device, const char* name, std::unique_ptr<Texture>* own);

  int frameCount_ = 0;
  std::unique_ptr<Texture> vendor_, distributor_;
};

LogoScreen& TheLogoScreen();

}  // namespace trevox
