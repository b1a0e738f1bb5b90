// layout_table.cpp: the values of the two screen layouts, each made from the rows of the table.
#include "layout_table.h"

#define SMALL_VALUE(name, small, large) small,
#define LARGE_VALUE(name, small, large) large,

const Layout_values small_layout_values = {LAYOUT_VALUES(SMALL_VALUE)};
const Layout_values large_layout_values = {LAYOUT_VALUES(LARGE_VALUE)};
