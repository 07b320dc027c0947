// A timed full-screen page: it fades in, stays for its duration and finishes, optionally fading
// out first; any key cuts it short. The script puts the content on it (a movie, pictures) and
// can load and free a resource group around it.
#pragma once

#include <string>

#include "gui/CScreenEx.h"

namespace Tamberin {

class CMovieScreen : public CScreenEx {
 public:
  static constexpr float kFinishDelay = 0.45f;

  // Shown at once, from transparent: z -1, opacity 0, layer 1.
  explicit CMovieScreen(const std::string& name);
  ~CMovieScreen() override;

  // Counts the duration down; a key or its end finishes the screen.
  void Update(float dt) override;
  // The engine draws no cursor sprite of its own over the page.
  void OnShow() override;
  // Destroyed and invisible at once.
  void OnFinish() override;

  void SetDuration(float seconds) { duration_ = seconds; }
  float GetDuration() const { return duration_; }
  bool TerminatesOnAnyKey() const { return terminatesOnAnyKey_; }
  void SetTerminatesOnAnyKey(bool terminates) { terminatesOnAnyKey_ = terminates; }
  bool FadesOutOnEnd() const { return fadesOutOnEnd_; }
  void SetFadesOutOnEnd(bool fades) { fadesOutOnEnd_ = fades; }

  // Group 0 means every group. False when a resource of the group failed to load.
  bool Precache(int group);
  void Purge(int group);

 private:
  void End();

  bool terminatesOnAnyKey_ = true;
  bool fadesOutOnEnd_ = false;
  float duration_ = 0.0f;
  // The end's fade-out has begun.
  bool endFadeStarted_ = false;
};

CMovieScreen* CreateMovieScreen(const std::string& name);

}  // namespace Tamberin
