// Placeholder until the font rasteriser lands.
#include <fstream>
int main(int argc, char** argv) {
  if (argc < 4) return 1;
  std::ofstream(argv[3]) << "// no font yet\n";
  return 0;
}
