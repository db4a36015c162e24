#pragma once
// TPtrArray: the model's own pointer list with a bounds-checked Get. Its
// capacity is kept in bytes and grows and shrinks one 128-byte quantum at a
// time; an item counts as 4 bytes whatever the pointer width, so a quantum
// holds 32 items on every platform and the capacities are the same
// everywhere. The array never owns its items: owners delete them first.

#include "core/Messages.h"

#include <cstdint>
#include <cstring>
#include <new>
#include <utility>

namespace qb {

inline constexpr std::uint32_t kPtrArrayQuantum = 128;  // bytes
inline constexpr std::uint32_t kPtrArrayItemBytes = 4;  // bytes counted per item

// Called when a buffer cannot be allocated; it does nothing, and the array
// then keeps its old buffer.
void PtrArrayOutOfMemory();

template <class T>
class TPtrArray {
public:
    TPtrArray() : m_Capacity(kPtrArrayQuantum), m_Items(Allocate(kPtrArrayQuantum)) {
        if (m_Items == nullptr) m_Capacity = 0;
    }
    ~TPtrArray() { delete[] m_Items; }

    TPtrArray(const TPtrArray& other) : m_Capacity(other.m_Capacity), m_Count(other.m_Count),
          m_Items(Allocate(other.m_Capacity)) {
        if (m_Items == nullptr) { m_Capacity = 0; m_Count = 0; return; }
        Copy(m_Items, other.m_Items, m_Count);
    }
    TPtrArray& operator=(const TPtrArray& other) {
        if (this != &other) { TPtrArray copy(other); Swap(copy); }
        return *this;
    }
    TPtrArray(TPtrArray&& other) noexcept { Swap(other); }
    TPtrArray& operator=(TPtrArray&& other) noexcept { Swap(other); return *this; }

    // Appends p; when the buffer is full it grows by one quantum. If that
    // allocation fails the item is dropped.
    void Add(T* p) {
        if (m_Count * kPtrArrayItemBytes == m_Capacity) {
            const std::uint32_t capacity = m_Capacity + kPtrArrayQuantum;
            T** items = Allocate(capacity);
            if (items == nullptr) return;
            Copy(items, m_Items, m_Count);
            delete[] m_Items;
            m_Items = items;
            m_Capacity = capacity;
        }
        m_Items[m_Count++] = p;
    }

    // Grows the buffer at once to the quanta that `items` items fill, the
    // capacity that adding them one by one would reach, so that a list of
    // known length is not copied once per quantum as it fills. It never
    // shrinks the buffer; if the allocation fails the buffer is kept.
    void Reserve(std::uint32_t items) {
        const std::uint64_t quanta = (std::uint64_t{items} * kPtrArrayItemBytes + kPtrArrayQuantum - 1) / kPtrArrayQuantum;
        const std::uint64_t capacity = quanta * kPtrArrayQuantum;
        if (capacity <= m_Capacity || capacity > UINT32_MAX) return;
        T** grown = Allocate(static_cast<std::uint32_t>(capacity));
        if (grown == nullptr) return;
        Copy(grown, m_Items, m_Count);
        delete[] m_Items;
        m_Items = grown;
        m_Capacity = static_cast<std::uint32_t>(capacity);
    }

    // Item i; out of range shows an Error and returns item 0 (null when the
    // array is empty, so a caller never reads an unset slot).
    T* Get(std::uint32_t i) const {
        if (i < m_Count) return m_Items[i];
        ShowError("Position exceeds bounds in TPtrArray::Get()");
        return m_Count > 0 ? m_Items[0] : nullptr;
    }

    // Empties the array and shrinks the buffer to the quanta that still cover
    // the items (one quantum after a clear). The items are not deleted.
    void Clear() {
        m_Count = 0;
        if (m_Capacity - kPtrArrayItemBytes * m_Count > kPtrArrayQuantum) {
            const std::uint32_t capacity =
                kPtrArrayQuantum * ((kPtrArrayQuantum + kPtrArrayItemBytes * m_Count) / kPtrArrayQuantum);
            T** items = Allocate(capacity);
            if (items == nullptr) return;
            Copy(items, m_Items, m_Count);
            delete[] m_Items;
            m_Items = items;
            m_Capacity = capacity;
        }
    }

    std::uint32_t Count() const { return m_Count; }
    std::uint32_t CapacityBytes() const { return m_Capacity; }
    // Unchecked access for loops that stay below Count().
    T* operator[](std::uint32_t i) const { return m_Items[i]; }

    T* const* begin() const { return m_Items; }
    T* const* end() const { return m_Items + m_Count; }
    // The items' slots, for reordering in place (Count() of them).
    T** MutableItems() { return m_Items; }

private:
    static T** Allocate(std::uint32_t capacityBytes) {
        T** items = new (std::nothrow) T*[capacityBytes / kPtrArrayItemBytes];
        if (items == nullptr) PtrArrayOutOfMemory();
        return items;
    }
    static void Copy(T** to, T* const* from, std::uint32_t count) {
        for (std::uint32_t i = 0; i < count; ++i) to[i] = from[i];
    }
    void Swap(TPtrArray& other) noexcept {
        std::swap(m_Capacity, other.m_Capacity);
        std::swap(m_Count, other.m_Count);
        std::swap(m_Items, other.m_Items);
    }

    std::uint32_t m_Capacity = 0;  // bytes, a multiple of the quantum
    std::uint32_t m_Count = 0;     // items held
    T** m_Items = nullptr;         // capacity / 4 slots
};

}  // namespace qb
