// Flushes of saved files to slow storage (the browser's IndexedDB) that never overlap: a save
// that completes while a flush runs queues one more flush, started when the running one ends,
// so the last save always reaches the storage and two flushes never race.
#pragma once

namespace rt {

class FlushQueue {
public:
    // A save completed: true when a flush must start now.
    bool requested() {
        if (running_) {
            again_ = true;
            return false;
        }
        running_ = true;
        return true;
    }
    // The running flush ended: true when another must start now.
    bool finished() {
        if (again_) {
            again_ = false;
            return true;
        }
        running_ = false;
        return false;
    }
    bool running() const { return running_; }

private:
    bool running_ = false;
    bool again_ = false;
};

} // namespace rt
