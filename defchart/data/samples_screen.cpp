#include "defchart/data/samples_screen.h"
// stubs until written
namespace defchart {
void openSamplesScreen(Defchart&) {}
void openSamplesFromMenu(Defchart&) {}
bool findLatestStudy(Defchart&) { return false; }
void countSamples(Defchart&) {}
void startAddPage(Defchart&) {}
void loadSamplePage(Defchart&) {}
void drawSamplePage(Defchart&) {}
bool saveSamplePage(Defchart&, bool) { return false; }
}  // namespace defchart
