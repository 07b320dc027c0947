// One line of the level's task list: a named group of objects to find. Its texts are keys of the
// localised string table; the singular key is also the task's name. Found objects stay counted
// while they fly to the panel.
#pragma once

#include <set>
#include <string>

namespace Tamberin {

class CTask {
 public:
  // Each key given is checked against the string table; a missing or empty text is shown in the
  // console. The task is made either way.
  explicit CTask(const std::string& name);
  CTask(const std::string& singularKey, const std::string& pluralKey);

  void AddObject(const std::string& name) { objects_.insert(name); }
  // Still to find; an object in flight is not.
  bool HasObject(const std::string& name) const { return objects_.count(name) != 0; }
  // The object starts its flight.
  void OnObjectFound(const std::string& name);
  // The object's flight ended.
  void RemoveObject(const std::string& name) { inFlight_.erase(name); }
  const std::string& GetTextSingular() const { return singular_; }
  const std::string& GetTextPlural() const { return plural_; }
  unsigned GetNumberOfObjects() const { return unsigned(objects_.size()); }
  unsigned GetNumberInFlight() const { return unsigned(inFlight_.size()); }
  const std::set<std::string>& GetObjects() const { return objects_; }

  static void CheckTextKey(const std::string& key);

 private:
  std::string singular_;
  std::string plural_;
  std::set<std::string> objects_;
  std::set<std::string> inFlight_;
};

}  // namespace Tamberin
