// Stand-in for the option-group registry until the option groups are linked in: a weak
// definition that a real OptionToggle replaces. It keeps no registry and answers false.

#include "controls/button/uxButtons_H.h"

__attribute__((weak)) bool uxButtons_H::OptionToggle(int)
{
    return false;
}
