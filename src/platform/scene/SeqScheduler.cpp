#include "platform/scene/SeqScheduler.h"

#include <algorithm>

#include "platform/core/Log.h"
#include "platform/scene/Component.h"

namespace miasto {

// Frame times summed in floating point land a hair short of round numbers; a wait of 1 s at 60
// frames per second must still end on the 60th frame.
constexpr double kTimeTolerance = 1e-6;

SeqScheduler::~SeqScheduler() { clear(); }

void SeqScheduler::clear() {
    while (!m_timers.empty()) {
        m_timers.top().h.destroy();
        m_timers.pop();
    }
    for (auto* list : {&m_nextFrame, &m_fixed, &m_endOfFrame, &m_batch}) {
        for (Entry& e : *list) e.h.destroy();
        list->clear();
    }
    m_runLength = 0;
    m_runSteps.clear();
    m_changed = true;
}

static bool finishIfDone(Seq::Handle h, ::miasto::Handle owner) {
    if (!h.done()) return false;
    if (h.promise().error) {
        auto* c = static_cast<Component*>(HandleTable::instance().get(owner));
        std::string who = c ? c->describe() : std::string("a destroyed component");
        try {
            std::rethrow_exception(h.promise().error);
        } catch (const std::exception& ex) {
            logging::error("timed sequence of " + who + " stopped: " + ex.what());
        } catch (...) {
            logging::error("timed sequence of " + who + " stopped");
        }
    }
    h.destroy();
    return true;
}

void SeqScheduler::adopt(Seq::Handle h, Component& owner, double now, uint64_t frame) {
    if (!h) return;
    if (finishIfDone(h, owner.handle())) return;
    enqueue(h, owner.handle(), now, frame);
}

void SeqScheduler::enqueue(Seq::Handle h, ::miasto::Handle owner, double now, uint64_t frame) {
    m_changed = true;
    Entry e{h, owner, now, frame, m_order++};
    switch (h.promise().wait) {
        case WaitKind::Seconds:
            e.wake = now + h.promise().seconds;
            m_timers.push(e);
            break;
        case WaitKind::FixedStep: m_fixed.push_back(e); break;
        case WaitKind::EndOfFrame: m_endOfFrame.push_back(e); break;
        case WaitKind::NextFrame:
        case WaitKind::None: m_nextFrame.push_back(e); break;
    }
}

void SeqScheduler::resumeOne(Entry& e, double now, uint64_t frame) {
    if (!HandleTable::instance().get(e.owner)) {  // owner destroyed: the sequence ends
        e.h.destroy();
        return;
    }
    e.h.promise().wait = WaitKind::None;
    e.h.resume();
    if (!finishIfDone(e.h, e.owner)) enqueue(e.h, e.owner, now, frame);
}

void SeqScheduler::resumeBatch(std::vector<Entry>& batch, double now, uint64_t frame) {
    for (Entry& e : batch) resumeOne(e, now, frame);
    batch.clear();
}

uint64_t SeqScheduler::lastFrameWait() const {
    return m_runLength == m_nextFrame.size() ? m_runFrame : m_nextFrame.back().frame;
}

void SeqScheduler::stampKeptRun() {
    size_t step = 0;
    for (size_t k = 0; k < m_runLength; ++k) {
        while (step + 1 < m_runSteps.size() && m_runSteps[step + 1].kept <= k) ++step;
        m_nextFrame[k].frame = m_runFrame;
        m_nextFrame[k].order = m_runSteps[step].order + (k - m_runSteps[step].kept);
    }
    m_runLength = 0;
    m_runSteps.clear();
}

// The usual frame: nothing sleeping is due and every frame wait is from an earlier frame. Each
// sequence resumes where it sits in the list and stays there while it keeps waiting a frame, in
// the order and with the order numbers the general path below would give it. Those numbers and
// the frame are only implied (see m_runLength) and written when the general path needs them.
// A resume may start sequences or destroy components; the scheduler notes that in m_changed, and
// only then is the list, the order counter and the owners' liveness looked at again.
void SeqScheduler::resumeFramesInPlace(double now, uint64_t frame) {
    HandleTable& table = HandleTable::instance();
    // Owners are looked up only once one may have gone: since the last pass, or during this one.
    bool checkOwners = m_ownerGone;
    m_ownerGone = false;
    m_changed = false;
    m_runSteps.clear();
    m_runSteps.push_back({0, m_order});
    m_runFrame = frame;
    m_runLength = 0;
    const size_t n = m_nextFrame.size();
    // Walked by pointer: the entry resumed, the end, and where the next kept entry goes.
    Entry* list = m_nextFrame.data();
    Entry* at = list;
    Entry* end = list + n;
    Entry* keep = list;
    uint64_t order = m_order;
    // After a resume or a destroy filed something or killed a component. Inlined, so that the
    // loop keeps its counters in registers across the resumes.
    auto catchUp = [&]() __attribute__((always_inline)) {
        m_changed = false;
        if (m_nextFrame.data() != list) {  // the list grew and moved
            Entry* moved = m_nextFrame.data();
            at = moved + (at - list);
            keep = moved + (keep - list);
            end = moved + n;
            list = moved;
        }
        if (order != m_order) {
            order = m_order;
            const auto kept = static_cast<size_t>(keep - list);
            if (m_runSteps.back().kept == kept)
                m_runSteps.back().order = order;
            else
                m_runSteps.push_back({kept, order});
        }
        checkOwners = checkOwners || m_ownerGone;
    };
    for (; at != end; ++at) {
        const Seq::Handle h = at->h;
        if (checkOwners && !table.get(at->owner)) {  // owner destroyed: the sequence ends
            m_order = order;
            h.destroy();
            if (m_changed) catchUp();
            continue;
        }
        // A sequence this one files takes the next order number before this one is kept.
        m_order = order;
        // Every suspension files its wait, so a resumed sequence either asks anew or is done.
        h.resume();
        if (m_changed) [[unlikely]]
            catchUp();
        if (h.done()) {
            finishIfDone(h, at->owner);
            if (m_changed) catchUp();
            continue;
        }
        const WaitKind wait = h.promise().wait;
        if (wait == WaitKind::NextFrame || wait == WaitKind::None) [[likely]] {
            if (keep != at) {
                keep->h = h;
                keep->owner = at->owner;
            }
            ++keep;
            ++order;
        } else {
            enqueue(h, at->owner, now, frame);
            catchUp();
        }
    }
    size_t kept = static_cast<size_t>(keep - list);
    m_order = order;
    m_runLength = kept;
    // Sequences started during the pass were appended behind it; they move up behind the kept
    // ones, which puts them out of order, so the next frame takes the general path and sorts.
    if (m_nextFrame.size() > n) {
        std::move(m_nextFrame.begin() + static_cast<std::ptrdiff_t>(n), m_nextFrame.end(),
                  m_nextFrame.begin() + static_cast<std::ptrdiff_t>(kept));
        m_nextInOrder = false;
        kept += m_nextFrame.size() - n;
    }
    m_nextFrame.resize(kept);
}

void SeqScheduler::resumeFrameStart(double now, uint64_t frame) {
    const bool timersDue = !m_timers.empty() && m_timers.top().wake <= now + kTimeTolerance;
    if (!timersDue && m_nextInOrder && (m_nextFrame.empty() || lastFrameWait() < frame)) {
        resumeFramesInPlace(now, frame);
        return;
    }
    stampKeptRun();
    m_nextInOrder = true;  // this path resumes in order and files every wait in that order
    std::vector<Entry> batch;
    batch.swap(m_batch);
    // A wait begun in this very frame (a script step, a fresh scene) is never due before the next,
    // but it must not hold back older waits that are due now.
    std::vector<Entry> notYet;
    while (!m_timers.empty() && m_timers.top().wake <= now + kTimeTolerance) {
        if (m_timers.top().frame < frame)
            batch.push_back(m_timers.top());
        else
            notYet.push_back(m_timers.top());
        m_timers.pop();
    }
    for (const Entry& e : notYet) m_timers.push(e);
    if (batch.empty() && !m_nextFrame.empty() && m_nextFrame.back().frame < frame) {
        batch.swap(m_nextFrame);  // the usual case: every frame wait is due, none of them copied
    } else {
        size_t kept = 0;
        for (Entry& e : m_nextFrame) {
            if (e.frame < frame)
                batch.push_back(e);
            else
                m_nextFrame[kept++] = e;
        }
        m_nextFrame.resize(kept);
    }
    // Frame waits come in order already; only timers popped alongside them need a sort.
    auto byOrder = [](const Entry& a, const Entry& b) { return a.order < b.order; };
    if (!std::is_sorted(batch.begin(), batch.end(), byOrder)) std::sort(batch.begin(), batch.end(), byOrder);
    resumeBatch(batch, now, frame);
    m_batch.swap(batch);
}

void SeqScheduler::resumeAfterFixedStep(double now, uint64_t frame) {
    if (m_fixed.empty()) return;
    std::vector<Entry> batch;
    batch.swap(m_fixed);
    resumeBatch(batch, now, frame);
    if (m_fixed.empty()) m_fixed.swap(batch);
}

void SeqScheduler::resumeEndOfFrame(double now, uint64_t frame) {
    if (m_endOfFrame.empty()) return;
    std::vector<Entry> batch;
    batch.swap(m_endOfFrame);
    resumeBatch(batch, now, frame);
    if (m_endOfFrame.empty()) m_endOfFrame.swap(batch);
}

}  // namespace miasto
