// The frame's error and warning boxes: the text for every status code and the suffix of each kind.
#include "frame/app_frame.h"

namespace trevox {
namespace {

// Turns status codes into readable text and shows them in a message box. ErrorMessageText joins
// the sentence for the code with a suffix chosen by the kind, and ShowError picks the box style,
// shows it through the platform's window system and closes the window when the error is fatal.
const char* MessageForCode(Status code) {
  // The labels are unsigned with the top bit set; the cast makes the comparison unsigned too.
  switch (static_cast<uint32_t>(code)) {
    case 0x8007000Eu:
      return "Not enough memory.";
    case 0x82000001u:
      return "Could not initialize Direct3D. You may\nwant to check that the latest version of\nDirectX is correctly "
             "installed on your\nsystem.  Also make sure that this program\nwas compiled with header files that "
             "match\nthe installed DirectX DLLs.";
    case 0x82000003u:
      return "Could not find any compatible Direct3D\ndevices.";
    case 0x82000004u:
      return "This sample cannot run in a desktop\nwindow with the current display settings.\nPlease change your "
             "desktop settings to a\n16- or 32-bit display mode and re-run this\nsample.";
    case 0x82000005u:
      return "No hardware-accelerated Direct3D devices\nwere found.";
    case 0x82000006u:
      return "This sample requires functionality that is\nnot available on your Direct3D hardware\naccelerator.";
    case 0x82000007u:
      return "Your Direct3D hardware accelerator cannot\nrender into a window.\nPress F2 while the app is running to "
             "see a\nlist of available devices and modes.";
    case 0x82000008u:
      return "Your Direct3D hardware accelerator cannot\nrender into a window with the current\ndesktop display "
             "settings.\nPress F2 while the app is running to see a\nlist of available devices and modes.";
    case 0x82000009u:
      return "This sample requires functionality that is\nnot available on your Direct3D hardware\naccelerator with "
             "the current desktop display\nsettings.\nPress F2 while the app is running to see a\nlist of available "
             "devices and modes.";
    case 0x8200000Au:
      return "A D3D object has a non-zero reference\ncount (meaning things were not properly\ncleaned up).";
    case 0x8200000Bu:
      return "Could not load required media.";
    case 0x8200000Cu:
      return "Could not reset the Direct3D device.";
    case 0x8876017Cu:
      return "Not enough video memory.";
    // Unlisted codes end here, so the result is never null and can go straight into a std::string.
    default:
      return "Generic application error. Enable\ndebug output for detailed information.";
  }
}

}  // namespace

// Code and kind are independent: 0x8876017C with Switching gives "Not enough video memory.", a
// blank line and the rasterizer note. A kind without a branch here leaves the sentence bare.
std::string ErrorMessageText(Status code, ErrorKind kind) {
  std::string text = MessageForCode(code);
  if (kind == ErrorKind::Fatal) {
    text += "\n\nThis sample will now exit.";
  } else if (kind == ErrorKind::Switching) {
    text += "\n\nSwitching to the reference rasterizer,\na software device that implements the entire\nDirect3D "
            "feature set, but runs very slowly.";
  }
  return text;
}

// Switching gets a warning box, because InitDevice carries on with another device afterwards. A
// fatal error raised while no window exists shows its box and closes nothing.
Status AppFrame::ShowError(Status code, ErrorKind kind) {
  std::string text = ErrorMessageText(code, kind);
  MessageBoxKind box = kind == ErrorKind::Fatal ? MessageBoxKind::Error : MessageBoxKind::Warning;
  // Without a window system the box is left out, but the closing step and the returned code stay
  // the same.
  if (platform_.windows) platform_.windows->ShowMessageBox(windowTitle_, text, box);
  // A fatal error closes the window at once, so the usual closing path (device release, shutdown) runs.
  if (kind == ErrorKind::Fatal && window_ && window_->Exists()) CloseWindowNow();
  // Handed back unchanged, so a caller can report and fail in one statement, as RunVideoSetup
  // does.
  return code;
}

}  // namespace trevox
