#pragma once

namespace Corvane::ViewModel {

// The numbers a view model gives the requests that rebuild its page, so that with several in
// flight only the answer to the newest one is shown, whatever order the answers come in.
// After Stop no answer is current any more. UI thread only.
class RequestSequence {
public:
    // The number of a request about to go out; it makes every earlier one stale.
    int Next() { return ++latest; }
    // Whether the answer to that request is still to be shown.
    bool IsCurrent(int number) const { return !stopped && number == latest; }
    void Stop() { stopped = true; }
    bool IsStopped() const { return stopped; }

private:
    int latest = 0;
    bool stopped = false;
};

} // namespace Corvane::ViewModel
