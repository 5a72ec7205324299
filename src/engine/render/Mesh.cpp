#include "engine/render/Mesh.h"

#include <algorithm>
#include <limits>
#include <stdexcept>

namespace engine::render {

using common::Vec2;
using common::Vec3;

namespace {

constexpr VertexAttributeDescriptor kPosition{VertexAttribute::Position, VertexAttributeFormat::Float32, 3, 0};
constexpr VertexAttributeDescriptor kNormal{VertexAttribute::Normal, VertexAttributeFormat::Float32, 3, 0};
constexpr VertexAttributeDescriptor kTexCoord0{VertexAttribute::TexCoord0, VertexAttributeFormat::Float32, 2, 0};

const VertexAttributeDescriptor* SupportedForm(VertexAttribute attribute) {
  switch (attribute) {
    case VertexAttribute::Position: return &kPosition;
    case VertexAttribute::Normal: return &kNormal;
    case VertexAttribute::TexCoord0: return &kTexCoord0;
  }
  return nullptr;
}

// assign() of a longer list reallocates to its exact size, so a body that gains a few
// vertices at a time would reallocate at every gain; doubling makes that rare.
template <class T>
void AssignGrowing(std::vector<T>& array, std::span<const T> values) {
  if (values.size() > array.capacity()) array.reserve(std::max(values.size(), 2 * array.capacity()));
  array.assign(values.begin(), values.end());
}

}  // namespace

Mesh::Mesh(std::string name) : _name(std::move(name)) { AddAttribute(kPosition); }

std::string Mesh::Describe() const { return "Mesh \"" + _name + "\": "; }

bool Mesh::HasAttribute(VertexAttribute attribute) const {
  Settle();
  return std::any_of(_layout.begin(), _layout.begin() + static_cast<std::ptrdiff_t>(_layoutSize),
                     [&](const VertexAttributeDescriptor& d) { return d.attribute == attribute; });
}

void Mesh::AddAttribute(const VertexAttributeDescriptor& descriptor) {
  if (HasAttribute(descriptor.attribute)) return;
  _layout[_layoutSize++] = descriptor;
}

void Mesh::RemoveAttribute(VertexAttribute attribute) {
  const auto end = _layout.begin() + static_cast<std::ptrdiff_t>(_layoutSize);
  const auto kept = std::remove_if(_layout.begin(), end,
                                   [&](const VertexAttributeDescriptor& d) { return d.attribute == attribute; });
  const bool present = kept != end;
  _layoutSize = static_cast<std::size_t>(kept - _layout.begin());
  if (attribute == VertexAttribute::Normal) _normalsPending = false;
  if (present) Touch(attribute == VertexAttribute::Normal ? MeshStream::Normals : MeshStream::UVs);
}

void Mesh::ResizeVertexArrays(int vertexCount) {
  // Pending normals that the new layout keeps are worked out from the data they belong to;
  // a layout without normals simply drops them.
  if (HasAttribute(VertexAttribute::Normal)) {
    SettleNormals();
  } else {
    _normalsPending = false;
  }
  const auto count = static_cast<std::size_t>(vertexCount);
  if (count != _positions.size()) {
    _triangles.clear();
    TouchAll();
  }
  _positions.resize(count);
  const auto resize = [&](auto& array, VertexAttribute attribute, MeshStream stream) {
    const std::size_t wanted = HasAttribute(attribute) ? count : 0;
    if (array.size() == wanted) return;
    array.resize(wanted);
    Touch(stream);
  };
  // Normals left out of the layout keep their storage (Normals() shows none): an owner that
  // leaves them out at every refill and has them written again when they are read does not
  // have a hundred kilobytes cleared and zeroed for nothing each time.
  if (HasAttribute(VertexAttribute::Normal)) resize(_normals, VertexAttribute::Normal, MeshStream::Normals);
  resize(_uv0, VertexAttribute::TexCoord0, MeshStream::UVs);
}

void Mesh::SetVertexBufferParams(int vertexCount, std::span<const VertexAttributeDescriptor> layout) {
  Settle();
  if (vertexCount < 0) throw std::invalid_argument(Describe() + "negative vertex count " + std::to_string(vertexCount));
  if (layout.size() > kMaxAttributes) throw std::invalid_argument(Describe() + "too many vertex attributes");
  bool hasPosition = false;
  for (std::size_t i = 0; i < layout.size(); ++i) {
    const VertexAttributeDescriptor& d = layout[i];
    const VertexAttributeDescriptor* supported = SupportedForm(d.attribute);
    if (supported == nullptr || d != *supported)
      throw std::invalid_argument(Describe() + "unsupported vertex attribute at layout index " + std::to_string(i));
    for (std::size_t j = 0; j < i; ++j)
      if (layout[j].attribute == d.attribute)
        throw std::invalid_argument(Describe() + "vertex attribute repeated at layout index " + std::to_string(i));
    hasPosition = hasPosition || d.attribute == VertexAttribute::Position;
  }
  if (!hasPosition) throw std::invalid_argument(Describe() + "the vertex layout has no position attribute");

  const bool hadNormals = HasAttribute(VertexAttribute::Normal);
  const bool hadUVs = HasAttribute(VertexAttribute::TexCoord0);
  _layoutSize = 0;
  for (const VertexAttributeDescriptor& d : layout) AddAttribute(d);
  if (hadNormals != HasAttribute(VertexAttribute::Normal)) Touch(MeshStream::Normals);
  if (hadUVs != HasAttribute(VertexAttribute::TexCoord0)) Touch(MeshStream::UVs);
  // Normals coming back into the layout start as zeros, not as what the storage kept.
  if (!hadNormals && HasAttribute(VertexAttribute::Normal)) _normals.clear();
  ResizeVertexArrays(vertexCount);
  Touch();
}

void Mesh::SetVertexBufferData(std::span<const Vec3> data, int dataStart, int meshStart, int count, int stream) {
  Settle();
  if (stream != 0) throw std::out_of_range(Describe() + "vertex stream " + std::to_string(stream) + " does not exist");
  const bool fits = dataStart >= 0 && meshStart >= 0 && count >= 0 &&
                    static_cast<std::size_t>(dataStart) + static_cast<std::size_t>(count) <= data.size() &&
                    meshStart + count <= VertexCount();
  if (!fits) {
    throw std::out_of_range(Describe() + "writing " + std::to_string(count) + " positions from " +
                            std::to_string(dataStart) + " of " + std::to_string(data.size()) + " to vertex " +
                            std::to_string(meshStart) + " of " + std::to_string(VertexCount()));
  }
  SettleNormals();
  std::copy_n(data.begin() + dataStart, count, _positions.begin() + meshStart);
  Touch(MeshStream::Positions);
}

std::span<Vec3> Mesh::EditPositions() {
  Settle();
  SettleNormals();
  Touch(MeshStream::Positions);
  return _positions;
}

void Mesh::SetVertices(std::span<const Vec3> positions) {
  Settle();
  SettleNormals();
  if (positions.size() != _positions.size()) {
    RemoveAttribute(VertexAttribute::Normal);
    RemoveAttribute(VertexAttribute::TexCoord0);
    ResizeVertexArrays(static_cast<int>(positions.size()));
  }
  std::copy(positions.begin(), positions.end(), _positions.begin());
  Touch(MeshStream::Positions);
}

void Mesh::SetUVs(int channel, std::span<const Vec2> uvs) {
  Settle();
  if (channel != 0) throw std::out_of_range(Describe() + "texture channel " + std::to_string(channel) + " does not exist");
  if (uvs.size() != _positions.size()) {
    throw std::invalid_argument(Describe() + std::to_string(uvs.size()) + " texture coordinates for " +
                                std::to_string(_positions.size()) + " vertices");
  }
  AddAttribute(kTexCoord0);
  AssignGrowing(_uv0, uvs);
  Touch(MeshStream::UVs);
}

void Mesh::SetNormals(std::span<const Vec3> normals) {
  Settle();
  if (normals.size() != _positions.size()) {
    throw std::invalid_argument(Describe() + std::to_string(normals.size()) + " normals for " +
                                std::to_string(_positions.size()) + " vertices");
  }
  AddAttribute(kNormal);
  _normalsPending = false;
  AssignGrowing(_normals, normals);
  Touch(MeshStream::Normals);
}

void Mesh::CheckSubMesh(int subMesh) const {
  if (subMesh != 0) throw std::out_of_range(Describe() + "sub-mesh " + std::to_string(subMesh) + " does not exist");
}

void Mesh::SetTriangles(std::span<const int> triangles, int subMesh) {
  Settle();
  CheckSubMesh(subMesh);
  if (triangles.size() % 3 != 0)
    throw std::invalid_argument(Describe() + std::to_string(triangles.size()) + " triangle indices, not a multiple of 3");
  const int count = VertexCount();
  // One vectorisable pass finds whether any index is out of range; only then look for it.
  int lowest = 0;
  int highest = -1;
  for (const int index : triangles) {
    lowest = std::min(lowest, index);
    highest = std::max(highest, index);
  }
  for (std::size_t i = 0; (lowest < 0 || highest >= count) && i < triangles.size(); ++i) {
    if (triangles[i] < 0 || triangles[i] >= count) {
      throw std::invalid_argument(Describe() + "triangle index " + std::to_string(triangles[i]) + " at " +
                                  std::to_string(i) + " is outside the " + std::to_string(count) + " vertices");
    }
  }
  SettleNormals();
  AssignGrowing(_triangles, triangles);
  Touch(MeshStream::Indices);
}

void Mesh::RecalculateNormals() { RecalculateNormals({}, 0); }

void Mesh::RecalculateNormals(std::weak_ptr<const IMeshSource> source, unsigned build) {
  Settle();
  AddAttribute(kNormal);
  // Nothing reads the array before it is worked out (and sized), so it is not filled here.
  _normalsPending = true;
  _normalsSource = std::move(source);
  _normalsBuild = build;
  Touch(MeshStream::Normals);
}

std::span<const Vec3> Mesh::Normals() const {
  Settle();
  if (!HasAttribute(VertexAttribute::Normal)) return {};  // the storage may hold dropped ones
  SettleNormals();
  return _normals;
}

void Mesh::ComputeNormals() const {
  _normalsPending = false;
  const std::shared_ptr<const IMeshSource> source = _normalsSource.lock();
  _normalsSource.reset();
  _normals.resize(_positions.size());
  if (source != nullptr && source->WriteNormals(_normalsBuild, _normals)) return;
  std::fill(_normals.begin(), _normals.end(), Vec3::Zero());
  for (std::size_t i = 0; i + 2 < _triangles.size(); i += 3) {
    const auto a = static_cast<std::size_t>(_triangles[i]);
    const auto b = static_cast<std::size_t>(_triangles[i + 1]);
    const auto c = static_cast<std::size_t>(_triangles[i + 2]);
    // The cross product's length is twice the area: larger faces weigh more.
    const Vec3 face = common::Cross(_positions[b] - _positions[a], _positions[c] - _positions[a]);
    _normals[a] += face;
    _normals[b] += face;
    _normals[c] += face;
  }
  // Not common::Normalize: its cut-off suits directions, but these sums scale with the
  // triangles' areas, and a small mesh must still get unit normals.
  for (Vec3& n : _normals) {
    const float length = n.Magnitude();
    n = length > std::numeric_limits<float>::min() ? n / length : Vec3::Zero();
  }
}

void Mesh::Reserve(int vertexCount, std::size_t indexCount) {
  const auto count = static_cast<std::size_t>(std::max(vertexCount, 0));
  _positions.reserve(count);
  _normals.reserve(count);
  _uv0.reserve(count);
  _triangles.reserve(indexCount);
}

void Mesh::MarkStale(std::weak_ptr<IMeshSource> source) {
  _fillSource = std::move(source);
  _stale = true;
}

void Mesh::Refill() const {
  // Current before the source runs: its own calls read and write the mesh.
  _stale = false;
  const std::shared_ptr<IMeshSource> source = _fillSource.lock();
  _fillSource.reset();
  // The mesh is only ever made as a shared, non-const object (its owner keeps a non-const
  // pointer); readers see it through const, and the refill is what they are owed.
  if (source != nullptr) source->FillMesh(const_cast<Mesh&>(*this));
}

void Mesh::RecalculateBounds() {
  Settle();
  if (_positions.empty()) {
    _bounds = {};
  } else {
    Vec3 min = _positions.front();
    Vec3 max = min;
    for (const Vec3& p : _positions) {
      min = {std::min(min.x, p.x), std::min(min.y, p.y), std::min(min.z, p.z)};
      max = {std::max(max.x, p.x), std::max(max.y, p.y), std::max(max.z, p.z)};
    }
    _bounds = Bounds::FromMinMax(min, max);
  }
  Touch();
}

void Mesh::SetBounds(const Bounds& bounds) {
  Settle();
  _bounds = bounds;
  Touch();
}

void Mesh::Clear() {
  Settle();
  _layoutSize = 0;
  AddAttribute(kPosition);
  _positions.clear();
  _normals.clear();
  _normalsPending = false;
  _uv0.clear();
  _triangles.clear();
  _bounds = {};
  TouchAll();
}

std::span<const Vec2> Mesh::UVs(int channel) const {
  Settle();
  if (channel != 0) return {};
  return _uv0;
}

std::span<const int> Mesh::Triangles(int subMesh) const {
  Settle();
  CheckSubMesh(subMesh);
  return _triangles;
}

}  // namespace engine::render
