#include <Platform/Imaging/Image.h>
