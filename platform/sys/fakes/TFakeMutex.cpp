#include "platform/sys/fakes/TFakeMutex.h"

intptr_t TFakeMutex::CreateMutex(const std::string& name, bool& alreadyExists) {
  Calls.push_back("CreateMutex " + name);
  alreadyExists = !name.empty() && Exists(name);
  if (!name.empty()) ++holders_[name];
  handles_[next_handle_] = name;
  return next_handle_++;
}

intptr_t TFakeMutex::OpenMutex(const std::string& name) {
  Calls.push_back("OpenMutex " + name);
  if (name.empty() || !Exists(name)) return 0;
  ++holders_[name];
  handles_[next_handle_] = name;
  return next_handle_++;
}

void TFakeMutex::CloseHandle(intptr_t handle) {
  auto it = handles_.find(handle);
  if (it == handles_.end()) return;
  Calls.push_back("CloseHandle " + it->second);
  if (!it->second.empty()) ReleaseElsewhere(it->second);
  handles_.erase(it);
}

void TFakeMutex::HoldElsewhere(const std::string& name) { ++holders_[name]; }

void TFakeMutex::ReleaseElsewhere(const std::string& name) {
  auto it = holders_.find(name);
  if (it != holders_.end() && --it->second <= 0) holders_.erase(it);
}

bool TFakeMutex::Exists(const std::string& name) const { return holders_.count(name) > 0; }

std::vector<std::string> TFakeMutex::OwnHandles() const {
  std::vector<std::string> names;
  for (const auto& [handle, name] : handles_) names.push_back(name);
  return names;
}
