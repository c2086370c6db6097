// The table between SDL keys and virtual-key codes.
#include "platform/sdl/sdl_keys.h"

namespace trevox {
namespace {

// Translates SDL keycodes to virtual-key codes and virtual-key codes back to SDL scancodes.
// Letters, digits and F1 to F12 are computed as offsets, because the numberings run in sequence
// there; the remaining keys go through one constant table, scanned from the top in either
// direction. A key found by neither route gives 0 or the unknown scancode.
struct KeyPair {
  SDL_Keycode sdl;
  int vk;
};

// Return and keypad Enter share 0x0D, so their order matters: the reverse lookup stops at the
// first match and yields the main Return key.
constexpr KeyPair kPairs[] = {
    {SDLK_BACKSPACE, 0x08}, {SDLK_TAB, 0x09},      {SDLK_RETURN, 0x0D},    {SDLK_KP_ENTER, 0x0D},
    {SDLK_PAUSE, 0x13},     {SDLK_CAPSLOCK, 0x14}, {SDLK_ESCAPE, 0x1B},    {SDLK_SPACE, 0x20},
    {SDLK_PAGEUP, 0x21},    {SDLK_PAGEDOWN, 0x22}, {SDLK_END, 0x23},       {SDLK_HOME, 0x24},
    {SDLK_LEFT, 0x25},      {SDLK_UP, 0x26},       {SDLK_RIGHT, 0x27},     {SDLK_DOWN, 0x28},
    {SDLK_INSERT, 0x2D},    {SDLK_DELETE, 0x2E},   {SDLK_LSHIFT, 0xA0},    {SDLK_RSHIFT, 0xA1},
    {SDLK_LCTRL, 0xA2},     {SDLK_RCTRL, 0xA3},    {SDLK_LALT, 0xA4},      {SDLK_RALT, 0xA5},
    {SDLK_KP_MULTIPLY, 0x6A}, {SDLK_KP_PLUS, 0x6B}, {SDLK_KP_MINUS, 0x6D}, {SDLK_KP_PERIOD, 0x6E},
    {SDLK_KP_DIVIDE, 0x6F},  {SDLK_KP_0, 0x60},    {SDLK_KP_1, 0x61},      {SDLK_KP_2, 0x62},
    {SDLK_KP_3, 0x63},       {SDLK_KP_4, 0x64},    {SDLK_KP_5, 0x65},      {SDLK_KP_6, 0x66},
    {SDLK_KP_7, 0x67},       {SDLK_KP_8, 0x68},    {SDLK_KP_9, 0x69},      {SDLK_SEMICOLON, 0xBA},
    {SDLK_EQUALS, 0xBB},     {SDLK_COMMA, 0xBC},   {SDLK_MINUS, 0xBD},     {SDLK_PERIOD, 0xBE},
    {SDLK_SLASH, 0xBF},      {SDLK_BACKQUOTE, 0xC0}, {SDLK_LEFTBRACKET, 0xDB}, {SDLK_BACKSLASH, 0xDC},
    {SDLK_RIGHTBRACKET, 0xDD}, {SDLK_QUOTE, 0xDE},
};

}  // namespace

int VirtualKeyFromSdl(SDL_Keycode key) {
  // SDL letter keycodes are lower-case ASCII, virtual-key codes upper case: SDLK_c is 2 past
  // SDLK_a and becomes 'C'.
  if (key >= SDLK_a && key <= SDLK_z) return 'A' + (key - SDLK_a);
  if (key >= SDLK_0 && key <= SDLK_9) return key;
  if (key >= SDLK_F1 && key <= SDLK_F12) return 0x70 + (key - SDLK_F1);
  for (const KeyPair& p : kPairs) {
    if (p.sdl == key) return p.vk;
  }
  return 0;
}

SDL_Scancode ScancodeFromVirtualKey(int vk) {
  if (vk >= 'A' && vk <= 'Z') return static_cast<SDL_Scancode>(SDL_SCANCODE_A + (vk - 'A'));
  // SDL scancodes place 0 after 9, so the offset from 1 used below cannot reach it.
  if (vk == '0') return SDL_SCANCODE_0;
  if (vk >= '1' && vk <= '9') return static_cast<SDL_Scancode>(SDL_SCANCODE_1 + (vk - '1'));
  if (vk >= 0x70 && vk <= 0x7B) return static_cast<SDL_Scancode>(SDL_SCANCODE_F1 + (vk - 0x70));
  for (const KeyPair& p : kPairs) {
    if (p.vk == vk) return SDL_GetScancodeFromKey(p.sdl);
  }
  return SDL_SCANCODE_UNKNOWN;
}

}  // namespace trevox
