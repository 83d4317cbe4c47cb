// Emptying the part and the study in memory.
#include "defchart/state.h"

namespace defchart {

void clearPartData(Defchart& st) {
  for (std::size_t i = 1; i <= 10; ++i) st.partDetail[i].clear();
  // All eighty names, so that names of an earlier part cannot come back on
  // the category pages of the next one.
  for (auto& name : st.categoryNames) name.clear();
  st.partInMemory = 0;
  clearStudy(st);
  st.sampleMode = 0;
}

void clearStudy(Defchart& st) {
  st.studyComments[1].clear();
  st.studyComments[2].clear();
  st.currentStudy = 0;
  st.studyInMemory = 0;
  st.studyNumberText.clear();
}

}  // namespace defchart
