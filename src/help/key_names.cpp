// Key and button names: letters and digits as they are, the others through language.ini.
#include "help/key_names.h"

#include "core/language.h"
#include "platform/input.h"

namespace trevox {
namespace {

// Turns virtual-key codes and pad buttons into the text the help shows. Constant tables pair codes
// with keys of the language file or with literal text, and the functions scan them from the top.
// PadButtonsFor goes the other way round: it asks of each pad button whether it sends a given key
// and names those that do through PadButtonName. Nothing is cached here, so every call looks its
// words up anew.
struct NamedKey {
  int key;
  const char* textKey;
};

// Several codes may share one text: 0xA2 and 0xA3 read the same as vk::kControl. A code itself
// should stand here once, as KeyName stops at the first match.
constexpr NamedKey kNamedKeys[] = {
    {vk::kLeft, "key_Left"},       {vk::kRight, "key_Right"},   {vk::kUp, "key_Up"},
    {vk::kDown, "key_Down"},       {vk::kSpace, "key_Space"},   {vk::kReturn, "key_Return"},
    {vk::kEscape, "key_Escape"},   {vk::kBack, "key_Back"},     {vk::kTab, "key_Tab"},
    {vk::kPause, "key_Pause"},     {vk::kPrior, "key_PageUp"},  {vk::kNext, "key_PageDown"},
    {vk::kHome, "key_Home"},       {vk::kEnd, "key_End"},       {vk::kInsert, "key_Insert"},
    {vk::kDelete, "key_Delete"},   {vk::kShift, "key_Shift"},   {vk::kLShift, "key_Shift"},
    {vk::kRShift, "key_Shift"},    {vk::kControl, "key_Control"}, {0xA2, "key_Control"},
    {0xA3, "key_Control"},         {vk::kMenu, "key_Alt"},      {0xA4, "key_Alt"},
    {0xA5, "key_Alt"},             {vk::kCapital, "key_CapsLock"}, {vk::kLButton, "key_LButton"},
    {vk::kRButton, "key_RButton"},
};

// The punctuation keys of a US layout by their virtual-key codes, which name them after that layout.
struct PunctuationKey {
  int key;
  const char* text;
};
constexpr PunctuationKey kPunctuation[] = {{0xBA, ";"}, {0xBB, "="}, {0xBC, ","},  {0xBD, "-"},
                                           {0xBE, "."}, {0xBF, "/"}, {0xC0, "`"},  {0xDB, "["},
                                           {0xDC, "\\"}, {0xDD, "]"}, {0xDE, "'"}, {0x6A, "*"},
                                           {0x6B, "+"}, {0x6D, "-"}, {0x6E, "."},  {0x6F, "/"}};

// Each row sets exactly one of textKey and letter. PadButtonName uses letter whenever textKey is
// null, so a row with both null would build a string from a null pointer.
struct NamedButton {
  PadButton button;
  const char* textKey;  // nullptr: the button's letter, the same in every language
  const char* letter;
};
constexpr NamedButton kButtons[] = {
    {PadButton::A, nullptr, "A"},
    {PadButton::B, nullptr, "B"},
    {PadButton::X, nullptr, "X"},
    {PadButton::Y, nullptr, "Y"},
    {PadButton::Back, "pad_Back", nullptr},
    {PadButton::Guide, "pad_Guide", nullptr},
    {PadButton::Start, "pad_Start", nullptr},
    {PadButton::LeftStick, "pad_LeftStick", nullptr},
    {PadButton::RightStick, "pad_RightStick", nullptr},
    {PadButton::LeftShoulder, "pad_LeftShoulder", nullptr},
    {PadButton::RightShoulder, "pad_RightShoulder", nullptr},
    {PadButton::DpadUp, "pad_DpadUp", nullptr},
    {PadButton::DpadDown, "pad_DpadDown", nullptr},
    {PadButton::DpadLeft, "pad_DpadLeft", nullptr},
    {PadButton::DpadRight, "pad_DpadRight", nullptr},
};
// A button added to the enum without a row here stops the build. Only the number of rows is
// compared, not which buttons they hold.
static_assert(std::size(kButtons) == static_cast<size_t>(PadButton::Count));

}  // namespace

std::string KeyName(int virtualKey) {
  // The codes of letters and digits equal their ASCII characters, so 0x41 becomes "A" by a plain
  // cast. Lower-case characters are other keys: 0x61 falls in the number pad range below.
  if ((virtualKey >= 'A' && virtualKey <= 'Z') || (virtualKey >= '0' && virtualKey <= '9'))
    return std::string(1, static_cast<char>(virtualKey));
  if (virtualKey >= vk::kF1 && virtualKey <= vk::kF12)
    return std::string("F").append(std::to_string(virtualKey - vk::kF1 + 1));
  // 0x65 gives the text of key_Num, a blank and "5".
  if (virtualKey >= 0x60 && virtualKey <= 0x69)
    return LookupTextCopy("key_Num") + " " + std::to_string(virtualKey - 0x60);
  for (const NamedKey& named : kNamedKeys)
    if (named.key == virtualKey) return LookupTextCopy(named.textKey);
  for (const PunctuationKey& p : kPunctuation)
    if (p.key == virtualKey) return p.text;
  // The code is printed in decimal, so 0xA6 ends in "166".
  return LookupTextCopy("key_Code") + " " + std::to_string(virtualKey);
}

std::string PadButtonName(PadButton button) {
  for (const NamedButton& named : kButtons)
    if (named.button == button) return named.textKey ? LookupTextCopy(named.textKey) : named.letter;
  return "";
}

std::string PadButtonsFor(int virtualKey) {
  std::string names;
  // Walking by number needs enumerators that run from 0 to Count without gaps; their order is also
  // the order of the names.
  for (int i = 0; i < static_cast<int>(PadButton::Count); ++i) {
    const PadButton button = static_cast<PadButton>(i);
    if (!PadButtonSends(button, virtualKey)) continue;
    if (!names.empty()) names += ", ";
    names += PadButtonName(button);
  }
  return names;
}

}  // namespace trevox
