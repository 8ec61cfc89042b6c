// Size-class pools for components: blocks are carved from chunks in creation order and reused
// through a free list. Under the address sanitizer every component gets its own allocation, so
// use after free is still caught.
#include <cstdlib>
#include <new>
#include <vector>

#include "platform/scene/Component.h"

#if defined(__SANITIZE_ADDRESS__)
#define MIASTO_COMPONENT_POOL 0
#else
#define MIASTO_COMPONENT_POOL 1
#endif

namespace miasto {

namespace {

constexpr std::size_t kGranule = 16;
constexpr std::size_t kMaxPooled = 1024;  // larger components use the heap directly
constexpr std::size_t kBlocksPerChunk = 256;

struct SizeClass {
    std::vector<void*> freeBlocks;
    char* next = nullptr;
    char* end = nullptr;
};

struct Pools {
    SizeClass classes[kMaxPooled / kGranule + 1];
    // Chunks live as long as the program: components are few compared with the memory they save.
};

Pools& pools() {
    static Pools* p = new Pools;  // never destroyed: components may outlive static teardown order
    return *p;
}

std::size_t roundUp(std::size_t size) { return (size + kGranule - 1) / kGranule * kGranule; }

}  // namespace

void* Component::operator new(std::size_t size) {
    if (!MIASTO_COMPONENT_POOL || size > kMaxPooled) return ::operator new(size);
    std::size_t bytes = roundUp(size);
    SizeClass& c = pools().classes[bytes / kGranule];
    if (!c.freeBlocks.empty()) {
        void* p = c.freeBlocks.back();
        c.freeBlocks.pop_back();
        return p;
    }
    if (c.next == c.end) {
        c.next = static_cast<char*>(::operator new(bytes* kBlocksPerChunk));
        c.end = c.next + bytes * kBlocksPerChunk;
    }
    void* p = c.next;
    c.next += bytes;
    return p;
}

void Component::operator delete(void* p, std::size_t size) noexcept {
    if (!p) return;
    if (!MIASTO_COMPONENT_POOL || size > kMaxPooled) {
        ::operator delete(p);
        return;
    }
    pools().classes[roundUp(size) / kGranule].freeBlocks.push_back(p);
}

}  // namespace miasto
