// A node that both sits in a parent's list and keeps children of its own.
#pragma once

#include "Tamberin/Core/Elements/CTreeLeave.h"
#include "Tamberin/Core/Elements/CTreeRoot.h"

namespace Tamberin {

template <class T>
class CTreeBranch : public CTreeLeave<T>, public CTreeRoot<T> {};

}  // namespace Tamberin
