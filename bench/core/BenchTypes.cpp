/*
 * Enters the benchmark components in the type registry; the BenchTick names must match those that
 * tickSceneJson and the dispatch benchmark put together.
 */
#include "BenchTypes.h"

#include "platform/scene/ReflectionImpl.h"

namespace miasto::bench {

void registerBenchTypes() {
    auto& reg = TypeRegistry::instance();
    reg.add<BenchTick<1>>("BenchTick1");
    reg.add<BenchTick<2>>("BenchTick2");
    reg.add<BenchTick<3>>("BenchTick3");
    reg.add<BenchTick<4>>("BenchTick4");
    reg.add<BenchSeqOwner>("BenchSeqOwner");
    reg.add<BenchMover>("BenchMover");
    reg.add<BenchLink>("BenchLink");
}

}  // namespace miasto::bench
