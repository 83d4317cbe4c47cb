/*
 * Switches standard input between the settings found by saveModes, which has to run first, and a
 * key mode made from them; if they could not be read, haveTermios is false and no settings are
 * changed.
 */
#include "runtime/terminal/modes.h"

#include <signal.h>
#include <termios.h>
#include <unistd.h>

namespace rt::terminal {
namespace {

// Kept where the signal handlers can reach them without allocating: the
// settings from before and the program's own.
struct termios savedTermios;
struct termios rawTermios;
bool haveTermios = false;
volatile sig_atomic_t rawMode = 0;

void makeRawTermios() {
  rawTermios = savedTermios;
  rawTermios.c_lflag &= ~static_cast<tcflag_t>(ICANON | ECHO | ECHONL);
  rawTermios.c_lflag |= ISIG;
  rawTermios.c_iflag &= ~static_cast<tcflag_t>(ICRNL | INLCR | IGNCR);
  // With ICANON off, a read waits for one byte, then returns without delay.
  rawTermios.c_cc[VMIN] = 1;
  rawTermios.c_cc[VTIME] = 0;
}

}  // namespace

void saveModes() {
  haveTermios = ::tcgetattr(STDIN_FILENO, &savedTermios) == 0;
  if (haveTermios) makeRawTermios();
}

void enterKeyMode(TerminalState& s) {
  if (haveTermios) ::tcsetattr(STDIN_FILENO, TCSADRAIN, &rawTermios);
  s.raw = true;
  rawMode = 1;
}

void leaveKeyMode(TerminalState& s) {
  // Cleared first: were it still set after the settings go back, a handler could turn the key mode
  // on again.
  rawMode = 0;
  s.raw = false;
  if (haveTermios) ::tcsetattr(STDIN_FILENO, TCSADRAIN, &savedTermios);
}

void restoreSavedModes(int when) {
  if (haveTermios) ::tcsetattr(STDIN_FILENO, when, &savedTermios);
}

void reenterKeyModeIfRaw() {
  if (rawMode && haveTermios) ::tcsetattr(STDIN_FILENO, TCSADRAIN, &rawTermios);
}

}  // namespace rt::terminal
