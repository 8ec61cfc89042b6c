// Keeps the scene's suspended sequences and resumes them at their points of the frame.
// Timed waits sit in a heap, so sleeping sequences cost nothing per frame.
#pragma once

#include <cstdint>
#include <queue>
#include <vector>

#include "platform/scene/Seq.h"

namespace miasto {

class Component;

class SeqScheduler {
public:
    ~SeqScheduler();
    // Takes a sequence whose first step has run; an unfinished one waits as it asked.
    void adopt(Seq::Handle h, Component& owner, double now, uint64_t frame);
    // Frame start: sequences whose seconds have passed and those waiting one frame.
    void resumeFrameStart(double now, uint64_t frame);
    void resumeAfterFixedStep(double now, uint64_t frame);
    void resumeEndOfFrame(double now, uint64_t frame);
    // A component of the scene was destroyed: its sequences end at their next resume.
    void noteOwnerGone() {
        m_ownerGone = true;
        m_changed = true;
    }
    size_t size() const { return m_timers.size() + m_nextFrame.size() + m_fixed.size() + m_endOfFrame.size(); }
    void clear();

private:
    struct Entry {
        Seq::Handle h;
        ::miasto::Handle owner;
        double wake = 0;
        uint64_t frame = 0;
        uint64_t order = 0;
    };
    struct Later {
        bool operator()(const Entry& a, const Entry& b) const {
            return a.wake != b.wake ? a.wake > b.wake : a.order > b.order;
        }
    };
    void enqueue(Seq::Handle h, ::miasto::Handle owner, double now, uint64_t frame);
    void resumeBatch(std::vector<Entry>& batch, double now, uint64_t frame);
    void resumeOne(Entry& e, double now, uint64_t frame);
    void resumeFramesInPlace(double now, uint64_t frame);
    // The frame of the entry last in m_nextFrame, written or implied.
    uint64_t lastFrameWait() const;
    // Writes the implied frame and order numbers into the leading entries of m_nextFrame.
    void stampKeptRun();
    // Kept entries from index `kept` on carry order numbers counting up from `order`.
    struct RunStep {
        size_t kept;
        uint64_t order;
    };

    std::priority_queue<Entry, std::vector<Entry>, Later> m_timers;
    std::vector<Entry> m_nextFrame, m_fixed, m_endOfFrame, m_batch;
    uint64_t m_order = 0;
    bool m_nextInOrder = true;  // m_nextFrame is sorted by order number
    bool m_ownerGone = true;    // a component died since the last in-place pass
    bool m_changed = false;     // a sequence was filed or a component died since this flag was cleared
    // The first m_runLength entries of m_nextFrame were kept by the last in-place pass and their
    // frame and order numbers are not written: the frame is m_runFrame, and the order numbers count
    // up by one per entry, starting again where m_runSteps says (at each filing made mid-pass).
    size_t m_runLength = 0;
    uint64_t m_runFrame = 0;
    std::vector<RunStep> m_runSteps;
};

}  // namespace miasto
