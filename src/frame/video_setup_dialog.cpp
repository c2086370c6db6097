// The video setup dialog: a list of modes, a check box and two buttons, drawn as rectangles and overlay text.
#include "frame/video_setup_dialog.h"

#include "media/font_texture.h"
#include "platform/graphics_system.h"
#include "platform/input.h"
#include "platform/render_device.h"

namespace trevox {
namespace {

// Runs a small window in which the player picks a display mode and the vertical sync setting, with
// every control painted as coloured triangles. Run owns the window, device and font, and repeats
// two steps: Draw paints the current state, then Handle turns window messages into calls on the
// model, passing mouse presses on to Click. The selection and the tick live in the model, while
// the dialog keeps the focus and the first visible row. A true result from Handle or Click ends
// the loop.
constexpr Color kBackground = 0xFFD4D0C8, kListBack = 0xFFFFFFFF, kHighlight = 0xFF0A246A, kFrame = 0xFF808080,
                kText = 0xFF000000, kHighlightText = 0xFFFFFFFF, kButton = 0xFFE4E0D8;

// The corners are given directly in window pixels, so VertexLayout::Screen has to be selected on
// the device before the first call.
void FillRect(RenderDevice& device, float left, float top, float right, float bottom, Color color) {
  ScreenVertex v[6];
  const float xs[6] = {left, right, left, right, right, left};
  const float ys[6] = {top, top, bottom, top, bottom, bottom};
  for (int i = 0; i < 6; ++i) v[i] = ScreenVertex{xs[i], ys[i], 0.0f, 1.0f, color, 0, 0, 0};
  device.DrawTriangles(2, v, sizeof(ScreenVertex));
}

// The four one-pixel strips lie inside the given rectangle, so a frame drawn after a fill of the
// same size covers its outermost pixels.
void FrameRect(RenderDevice& device, float left, float top, float right, float bottom, Color color) {
  FillRect(device, left, top, right, top + 1, color);
  FillRect(device, left, bottom - 1, right, bottom, color);
  FillRect(device, left, top, left + 1, bottom, color);
  FillRect(device, right - 1, top, right, bottom, color);
}

// Right and bottom are exclusive, matching the area FillRect paints.
bool Inside(int x, int y, int left, int top, int right, int bottom) {
  return x >= left && x < right && y >= top && y < bottom;
}

}  // namespace

bool VideoSetupDialog::Click(int x, int y, VideoSetupModel& model) {
  using D = VideoSetupDialog;
  int listBottom = kListTop + kRowHeight * kVisibleRows;
  if (Inside(x, y, kListLeft, kListTop, kListRight, listBottom)) {
    focus_ = Focus::List;
    // The division turns the pixel offset into a visible row, and firstRow_ adds the scrolling:
    // with firstRow_ 2, a click at y 75 gives 2 + 41 / 20 = row 4.
    int row = firstRow_ + (y - kListTop) / kRowHeight;
    // A short list leaves blank space below its last entry; a click there takes the focus but
    // keeps the selection.
    if (row < static_cast<int>(model.Entries().size())) model.Select(row);
    return false;
  }
  // The hit area runs on to the list's right edge, so a click on the label ticks the box as well.
  if (Inside(x, y, kCheckLeft, kCheckTop, kListRight, kCheckTop + kCheckSize)) {
    focus_ = Focus::VSync;
    model.SetVSync(!model.VSyncTicked());
    return false;
  }
  if (Inside(x, y, D::kButtonLeft, D::kOkTop, D::kButtonRight, D::kOkTop + kButtonHeight)) {
    focus_ = Focus::Ok;
    return model.Ok();
  }
  if (Inside(x, y, D::kButtonLeft, D::kCancelTop, D::kButtonRight, D::kCancelTop + kButtonHeight)) {
    focus_ = Focus::Cancel;
    return model.Cancel();
  }
  return false;
}

bool VideoSetupDialog::Handle(const WindowMessage& message, VideoSetupModel& model) {
  switch (message.message) {
    case wm::kClose:
      return model.Cancel();
    // Terminate also ends the loop, but it sets the model's terminated flag, by which a caller can
    // tell a system shutdown from a player's Cancel.
    case wm::kEndSession:
    case wm::kQuit:
      return model.Terminate();
    case wm::kLButtonDown:
      return Click(LParamX(message.lParam), LParamY(message.lParam), model);
    case wm::kKeyDown:
      switch (message.wParam) {
        // The arrows move the selection whichever control has the focus.
        case vk::kUp:
          model.MoveSelection(-1);
          return false;
        case vk::kDown:
          model.MoveSelection(+1);
          return false;
        case vk::kTab: {
          // Three steps forward among four controls equal one step back: from List (0), Shift+Tab
          // gives (0 + 3) % 4 = 3, Cancel. Adding 3 avoids the negative remainder that -1 would
          // give.
          const int step = Input().KeyHeld(vk::kShift) ? 3 : 1;
          focus_ = static_cast<Focus>((static_cast<int>(focus_) + step) % 4);
          return false;
        }
        case vk::kSpace:
          if (focus_ == Focus::Ok) return model.Ok();
          if (focus_ == Focus::Cancel) return model.Cancel();
          model.SetVSync(!model.VSyncTicked());
          return false;
        case vk::kReturn:
          return focus_ == Focus::Cancel ? model.Cancel() : model.Ok();
        case vk::kEscape:
          return model.Cancel();
        default:
          return false;
      }
    default:
      return false;
  }
}

void VideoSetupDialog::Draw(RenderDevice& device, FontTexture* font, const VideoSetupModel& model) {
  int selection = model.Selection();
  // Scrolls just far enough to show the selection. With firstRow_ 0 and selection 9, the second
  // test gives 9 - 8 + 1 = 2, so rows 2 to 9 show and the selection is the last of them. A
  // selection of -1 passes neither test and leaves the view where it was.
  if (selection >= 0 && selection < firstRow_) firstRow_ = selection;
  if (selection >= firstRow_ + kVisibleRows) firstRow_ = selection - kVisibleRows + 1;

  device.Clear(true, false, false, kBackground, 1.0f, 0);
  if (Failed(device.BeginScene())) return;
  // With the depth test off, later rectangles cover earlier ones, so the order of the calls below
  // is the stacking order.
  device.SetRenderState(RenderState::ZEnable, 0);
  device.SetRenderState(RenderState::Lighting, 0);
  device.SetRenderState(RenderState::AlphaBlendEnable, 0);
  device.SetRenderState(RenderState::CullMode, static_cast<uint32_t>(Cull::None));
  device.SetTexture(0, nullptr);
  // Colour and alpha come straight from the vertices, since the rectangles have no texture.
  device.SetTextureStageState(0, TextureStageState::ColorOp, static_cast<uint32_t>(TextureOp::SelectArg1));
  device.SetTextureStageState(0, TextureStageState::ColorArg1, static_cast<uint32_t>(TextureArg::Diffuse));
  device.SetTextureStageState(0, TextureStageState::AlphaOp, static_cast<uint32_t>(TextureOp::SelectArg1));
  device.SetTextureStageState(0, TextureStageState::AlphaArg1, static_cast<uint32_t>(TextureArg::Diffuse));
  device.SetVertexLayout(VertexLayout::Screen);

  const int listBottom = kListTop + kRowHeight * kVisibleRows;
  FrameRect(device, kListLeft - 8, kListTop - 16, kListRight + 8, listBottom + 8, kFrame);  // the group box
  FillRect(device, kListLeft, kListTop, kListRight, listBottom, kListBack);
  FrameRect(device, kListLeft, kListTop, kListRight, listBottom, kFrame);
  int rows = static_cast<int>(model.Entries().size());
  if (selection >= firstRow_ && selection < firstRow_ + kVisibleRows) {
    float top = static_cast<float>(kListTop + (selection - firstRow_) * kRowHeight);
    FillRect(device, kListLeft + 1, top + 1, kListRight - 1, top + kRowHeight - 1, kHighlight);
  }
  FillRect(device, kCheckLeft, kCheckTop, kCheckLeft + kCheckSize, kCheckTop + kCheckSize, kListBack);
  FrameRect(device, kCheckLeft, kCheckTop, kCheckLeft + kCheckSize, kCheckTop + kCheckSize, kFrame);
  if (model.VSyncTicked()) {
    // The tick is a solid square inset by 3 pixels on each side: 14 - 6 leaves 8 by 8.
    FillRect(device, kCheckLeft + 3, kCheckTop + 3, kCheckLeft + kCheckSize - 3, kCheckTop + kCheckSize - 3, kText);
  }
  for (int top : {kOkTop, kCancelTop}) {
    FillRect(device, kButtonLeft, top, kButtonRight, top + kButtonHeight, kButton);
    FrameRect(device, kButtonLeft, top, kButtonRight, top + kButtonHeight, top == kOkTop ? kText : kFrame);
  }
  // The focus: a frame of the highlight colour two pixels out from the focused control.
  const float focusFrame[4][4] = {
      {kListLeft - 3.0f, kListTop - 3.0f, kListRight + 3.0f, listBottom + 3.0f},
      {kCheckLeft - 3.0f, kCheckTop - 3.0f, kListRight + 3.0f, kCheckTop + kCheckSize + 3.0f},
      {kButtonLeft - 3.0f, kOkTop - 3.0f, kButtonRight + 3.0f, kOkTop + kButtonHeight + 3.0f},
      {kButtonLeft - 3.0f, kCancelTop - 3.0f, kButtonRight + 3.0f, kCancelTop + kButtonHeight + 3.0f}};
  // The focus value is the index, so the rows of focusFrame must keep the order of the Focus
  // enumerators.
  const float* f = focusFrame[static_cast<int>(focus_)];
  FrameRect(device, f[0], f[1], f[2], f[3], kHighlight);
  FrameRect(device, f[0] + 1, f[1] + 1, f[2] - 1, f[3] - 1, kHighlight);

  if (font) {
    // The group box's caption interrupts its top line, as a system dialog draws it.
    const char* caption = "Video Mode";
    float captionWidth = 0, captionHeight = 0;
    // Glyph rectangles are fractions of the sheet; multiplying by the sheet size and dividing by
    // the font scale gives pixels. Widths add up, while the height is simply that of the last
    // letter.
    for (const char* c = caption; *c; ++c) {
      const FontTexture::GlyphRect& r = font->Rect(*c);
      captionWidth += (r.right - r.left) * static_cast<float>(font->SheetSize()) / font->Scale();
      captionHeight = (r.bottom - r.top) * static_cast<float>(font->SheetSize()) / font->Scale();
    }
    // Centres the caption on the group box's top line at y 18: a height of 16 puts its top at 10.
    // The background patch must come before the text, as it wipes out the line behind it.
    const float captionTop = kListTop - 16 - captionHeight / 2;
    FillRect(device, kListLeft - 5, captionTop, kListLeft + captionWidth + 1, captionTop + captionHeight, kBackground);
    font->DrawOverlayText(kListLeft - 2, captionTop, kText, caption, 0);
    for (int row = firstRow_; row < rows && row < firstRow_ + kVisibleRows; ++row) {
      float top = static_cast<float>(kListTop + (row - firstRow_) * kRowHeight + 3);
      font->DrawOverlayText(kListLeft + 6, top, row == selection ? kHighlightText : kText,
                            model.Entries()[row].c_str(), 0);
    }
    font->DrawOverlayText(kCheckLeft + kCheckSize + 8, kCheckTop - 1, kText, "Vertical Synchronization", 0);
    font->DrawOverlayText(kButtonLeft + 38, kOkTop + 7, kText, "OK", 0);
    font->DrawOverlayText(kButtonLeft + 24, kCancelTop + 7, kText, "Cancel", 0);
  }
  device.EndScene();
  if (afterDraw_) afterDraw_(device);
  device.Present();
}

void VideoSetupDialog::Run(VideoSetupModel& model, GraphicsSystem& graphics) {
  WindowDesc desc;
  desc.title = "Video Setup";
  desc.clientWidth = kWidth;
  desc.clientHeight = kHeight;
  desc.style = ws::kPopup | ws::kVisible | ws::kCaption | ws::kSysMenu;
  std::unique_ptr<Window> window = windows_.CreateMainWindow(desc);
  if (!window) {
    model.Cancel();  // the dialog cannot be shown: as if it was closed at once
    return;
  }
  PresentParams params;
  params.backBufferWidth = kWidth;
  params.backBufferHeight = kHeight;
  params.backBufferFormat = format::kX8R8G8B8;
  params.autoDepthStencil = false;
  std::unique_ptr<RenderDevice> device;
  DisplayMode desktop;
  // A windowed back buffer takes the desktop's format; the one set above remains as the fallback
  // if the query fails.
  if (graphics.AdapterDisplayMode(0, &desktop)) params.backBufferFormat = desktop.format;
  if (Failed(graphics.CreateDevice(0, DeviceType::Hal, *window, behavior::kSoftwareVertexProcessing, params,
                                   &device))) {
    // Cancelling the model gives the caller the same outcome as a dialog the player closed.
    model.Cancel();
    window->Destroy();
    return;
  }
  window->Show();
  auto font = std::make_unique<FontTexture>("Arial", 10, 0);
  // Without a font the dialog still runs: Draw skips all text when it gets null, and mouse and
  // keys keep working.
  if (Failed(font->CreateGlyphSheet(device.get())) || Failed(font->CreateDrawResources())) font.reset();

  // Drawing comes before the wait, so the dialog appears without needing a message first. After
  // one message arrives, the inner loop empties the queue, so a burst of input costs a single
  // redraw; it stops at the message that closes the dialog.
  for (bool closed = false; !closed;) {
    Draw(*device, font.get(), model);
    WindowMessage message;
    window->WaitMessage(&message);
    closed = Handle(message, model);
    while (!closed && window->PeekMessage(&message, true)) closed = Handle(message, model);
  }
  // Teardown runs in reverse order of creation: the font's resources were made with the device,
  // and the device draws into the window.
  if (font) {
    font->ReleaseDrawResources();
    font->ReleaseGlyphSheet();
  }
  font.reset();
  device.reset();
  window->Destroy();
}

}  // namespace trevox
