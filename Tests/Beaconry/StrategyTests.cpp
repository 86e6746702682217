#include <Tests/Support/TestSupport.h>
