// The maker of the game's scene objects, which the game installs in the application; game screens
// and the play field create their objects through it. The game's factory adds the creating
// operation together with the object classes it makes.
#pragma once

namespace Tamberin {

class CFactoryBase {
 public:
  virtual ~CFactoryBase() = default;
};

}  // namespace Tamberin
