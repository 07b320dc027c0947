// File-name wildcards as the desktop's file search reads them: '*' matches any run of characters,
// '?' exactly one, letters compare ignoring (ASCII) case, and a trailing ".*" also matches a name
// without a dot, so "*.*" matches every name.
#pragma once

#include <string_view>

bool velaWildcardMatch(std::string_view pattern, std::string_view name);
