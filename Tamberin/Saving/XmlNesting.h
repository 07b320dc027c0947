// How deep the elements of an XML text nest, found before the text reaches the parser: the
// parser descends once per open element, so a file of a hundred thousand nested tags would
// exhaust the stack.
#pragma once

#include <cstddef>
#include <string>

namespace Tamberin {

// The deepest nesting of elements, told apart from the other markup the way the parser tells
// them: comments, CDATA sections, the "<?xml" declaration with its quoted values, other "<!" and
// "<?" markup up to the first '>', start tags with their quoted values ("/>" closes at once) and
// end tags. Where the parser would stop at an error the count may stop too.
size_t XmlNestingDepth(const std::string& text);

}  // namespace Tamberin
