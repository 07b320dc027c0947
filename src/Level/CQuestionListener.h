// Declared for the scripts beside the level screen; it has no members.
#pragma once

namespace Tamberin {

class CQuestionListener {};

}  // namespace Tamberin
