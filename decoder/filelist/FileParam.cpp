#include "filelist/FileParam.h"

const std::array<const char*, 6> StateTexts = {"Error", "", "Converting", "Done", "Abort", "Abort"};
