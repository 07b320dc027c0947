/*
 * Implements the descriptors that load one file or make one engine object. Each Get creates its
 * object on the first call from the parsed parameters and returns the cached handle after that.
 * Each Free releases the object and zeroes the slot, so a later Get creates it again. ParseParam
 * overrides read their own keyword and pass any other keyword up to RFileDesc, then ResDesc.
 * Derive copies the parsed parameters into a new descriptor of the same kind but clears the
 * resource slot, so the base and the derived descriptor each own and free only their own object.
 */
#include "engine/Resources/ResFileDescriptors.h"

#include "engine/Interface/VELA.h"
#include "engine/Resources/velaScriptTokenizer.h"
#include "engine/Resources/velaStringTable.h"

namespace {

// A derived block starts from its base's values but owns no resource yet.
template <typename T, typename Member>
std::unique_ptr<ResDesc> DeriveWithout(const T& base, Member T::*resource) {
  // This copies every field, the handle included; the next line clears the handle so the two
  // descriptors never free the same object.
  auto derived = std::make_unique<T>(base);
  (*derived).*resource = Member();
  return derived;
}

}  // namespace

bool RFileDesc::ParseParam(velaScriptTokenizer& tokenizer, int param) {
  if (param != TTPAR_FILENAME) return ResDesc::ParseParam(tokenizer, param);
  filename = ReadStringValue(tokenizer);
  return true;
}

velaResHandle RResource::Get(velaResourceCatalog*) {
  // The handle here is a raw pointer, unlike the integer handles of the other kinds, hence the
  // cast; a null fetch is tried again on the next Get.
  if (!resource) resource = vela_->Resource_Fetch(filename.c_str(), nullptr);
  return reinterpret_cast<velaResHandle>(resource);
}

void RResource::Free() {
  vela_->Resource_Discard(resource);
  resource = nullptr;
}

std::unique_ptr<ResDesc> RResource::Derive() const { return DeriveWithout(*this, &RResource::resource); }

velaResHandle RTexture::Get(velaResourceCatalog*) {
  // Mipmapping comes from the parsed parameter; textures that FetchTexture declares on the fly are
  // made without it.
  if (!texture) texture = vela_->Texture_FromFile(filename.c_str(), 0, mipmap);
  return texture;
}

void RTexture::Free() {
  if (texture) vela_->Texture_Delete(texture);
  texture = 0;
}

bool RTexture::ParseParam(velaScriptTokenizer& tokenizer, int param) {
  if (param != TTPAR_MIPMAP) return RFileDesc::ParseParam(tokenizer, param);
  mipmap = ReadBoolValue(tokenizer);
  return true;
}

std::unique_ptr<ResDesc> RTexture::Derive() const { return DeriveWithout(*this, &RTexture::texture); }

velaResHandle REffect::Get(velaResourceCatalog*) {
  if (!sample) sample = vela_->Sample_Load(filename.c_str(), 0);
  return sample;
}

void REffect::Free() {
  if (sample) vela_->Sample_Unload(sample);
  sample = 0;
}

std::unique_ptr<ResDesc> REffect::Derive() const { return DeriveWithout(*this, &REffect::sample); }

velaResHandle RMusic::Get(velaResourceCatalog*) {
  if (!module) {
    module = vela_->Module_Load(filename.c_str(), 0);
    // Amplification is applied once, at load; changing amplify afterwards has no effect until Free
    // and Get run again.
    if (module) vela_->Module_SetAmplify(module, amplify);
  }
  return module;
}

void RMusic::Free() {
  if (module) vela_->Module_Unload(module);
  module = 0;
}

bool RMusic::ParseParam(velaScriptTokenizer& tokenizer, int param) {
  if (param != TTPAR_AMPLIFY) return RFileDesc::ParseParam(tokenizer, param);
  amplify = ReadIntValue(tokenizer);
  return true;
}

std::unique_ptr<ResDesc> RMusic::Derive() const { return DeriveWithout(*this, &RMusic::module); }

velaResHandle RStream::Get(velaResourceCatalog*) {
  if (!stream) stream = vela_->Stream_Open(filename.c_str(), 0);
  return stream;
}

void RStream::Free() {
  if (stream) vela_->Stream_Close(stream);
  stream = 0;
}

std::unique_ptr<ResDesc> RStream::Derive() const { return DeriveWithout(*this, &RStream::stream); }

velaResHandle RTarget::Get(velaResourceCatalog*) {
  if (!target) target = vela_->Target_New(width, height, zbuffer);
  return target;
}

void RTarget::Free() {
  if (target) vela_->Target_Delete(target);
  target = 0;
}

bool RTarget::ParseParam(velaScriptTokenizer& tokenizer, int param) {
  switch (param) {
    case TTPAR_SIZE:
      // Two values follow the keyword, width first.
      width = ReadIntValue(tokenizer);
      height = ReadIntValue(tokenizer);
      return true;
    case TTPAR_ZBUFFER:
      zbuffer = ReadBoolValue(tokenizer);
      return true;
    default:
      // Targets have no file, so unknown parameters skip RFileDesc and go straight to ResDesc.
      return ResDesc::ParseParam(tokenizer, param);
  }
}

std::unique_ptr<ResDesc> RTarget::Derive() const { return DeriveWithout(*this, &RTarget::target); }

// The copied pointer is dropped: the derived table loads its own file on its own Get, and only one
// descriptor ever deletes each table.
RStringTable::RStringTable(const RStringTable& base) : RFileDesc(base) { table = nullptr; }

// String tables are plain heap objects, so the descriptor deletes its table when destroyed, not
// only on Free.
RStringTable::~RStringTable() { Free(); }

velaResHandle RStringTable::Get(velaResourceCatalog*) {
  if (!table) table = new velaStringTable(filename.c_str());
  return reinterpret_cast<velaResHandle>(table);
}

void RStringTable::Free() {
  delete table;
  table = nullptr;
}

// The copy constructor already clears the table, so DeriveWithout is not needed.
std::unique_ptr<ResDesc> RStringTable::Derive() const { return std::make_unique<RStringTable>(*this); }
