// Flat previews of the generator's models: a small software rasteriser lit like the game's scene.
#pragma once

#include "contentgen/image.h"
#include "contentgen/xfile.h"

namespace contentgen {

// Renders the model into a square tile, orthographic, fitted to its bounds; `view` turns it first.
// Back faces are culled with the game's rule, so a mis-wound face shows up as a hole.
void RenderModel(const Model& model, const M4& view, Image& tile);

// Every distinct model of the catalogue (bricks: every kind of each stage and one kind's variants), labelled.
Image ModelSheet();

}  // namespace contentgen
