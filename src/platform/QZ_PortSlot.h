#pragma once

// Where a port's one implementer is installed at start-up, by the subsystem that implements it.
// While none is installed (or after install(nullptr)) installed() is nullptr, and each caller
// does what it does without that subsystem: it skips the step, or takes "nothing there".
template <typename Port>
class QZ_PortSlot {
public:
    static void install(Port *implementer) { slot() = implementer; }
    static Port *installed() { return slot(); }

protected:
    QZ_PortSlot() = default;
    ~QZ_PortSlot() = default;

private:
    static Port *&slot()
    {
        static Port *implementer = nullptr;
        return implementer;
    }
};
