// Compositions in whole headless frames: the scene harness with the render context the
// application keeps, stepped once per frame, and solid-colour pictures to draw.
#pragma once

#include <memory>
#include <string>

#include "../Tamberin/Core/TextureFiles.h"
#include "SceneHarness.h"
#include "Tamberin/Core/Elements/CRenderContext.h"
#include "scene/CCompositionSequence.h"

namespace testsupport {

class CompositionHarness : public SceneHarness {
 protected:
  static constexpr uint32_t kRed = 0xFFFF0000;
  static constexpr uint32_t kGreen = 0xFF00FF00;
  static constexpr uint32_t kBlue = 0xFF0000FF;

  void SetUp() override {
    SceneHarness::SetUp();
    context_ = std::make_unique<Tamberin::CRenderContext>();
    root = new OrrinFramework::CEntity();
    root->SetName("root");
    Manager().Add(root);
  }
  void TearDown() override {
    SceneHarness::TearDown();
    context_.reset();
  }
  // A new render-context frame, then the harness's frame.
  void Step(float dt = kFrameTime) {
    context_->NextFrame();
    Frame(dt);
  }
  int CurrentFrame() const { return context_->GetFrame(); }
  // A size x size picture of one colour in the data folder.
  std::string Picture(const std::string& name, uint32_t argb, int size = 20) {
    WriteImage(folder / name, size, size, argb);
    return name;
  }
  Tamberin::CCompositionElement* Element(const std::string& name, uint32_t argb, float x, float y) {
    Tamberin::CCompositionElement* element = Tamberin::CreateCompositionElement(Picture(name + ".png", argb));
    element->SetName(name);
    element->SetXY(x, y);
    return element;
  }
  // Attached to the registered root, so the manager updates and draws it.
  Tamberin::CCompositionSequence* Sequence(const std::string& name = "seq") {
    Tamberin::CCompositionSequence* sequence = Tamberin::CreateCompositionSequence();
    sequence->SetName(name);
    sequence->AttachTo(root);
    return sequence;
  }
  uint32_t Rgb(int x, int y) { return Pixel(x, y) & 0xFFFFFF; }

  OrrinFramework::CEntity* root = nullptr;

 private:
  std::unique_ptr<Tamberin::CRenderContext> context_;
};

}  // namespace testsupport
