#pragma once

#include <QMutex>
#include <memory>
#include <utility>

// What happens at process exit to a shared object nobody destroyed: it goes with the process's
// static objects, or it is kept (left to the process) when its destructor needs the application
// object, which is gone by then.
enum class QZ_AtExit { Destroy, Keep };

// The slot behind a class's shared object (one slot per class): built on first use under a lock,
// so two threads asking at once get the same object, and dropped on demand, after which the next
// use builds a fresh one. The class keeps its own share…/destroy… names and calls these.
template <typename T, QZ_AtExit AtExit = QZ_AtExit::Destroy>
class QZ_SharedInstance {
public:
    // The shared object; `make` (returning a new T, so a private constructor can stay private)
    // builds it when there is none.
    template <typename Make>
    static T *get(Make make)
    {
        QZ_SharedInstance &self = slot();
        QMutexLocker lock(&self.mLock);
        if (!self.mInstance)
            self.mInstance = make();
        return self.mInstance;
    }

    static bool exists()
    {
        QZ_SharedInstance &self = slot();
        QMutexLocker lock(&self.mLock);
        return self.mInstance != nullptr;
    }

    // Destroys the shared object (if any) under the lock.
    static void destroy()
    {
        QZ_SharedInstance &self = slot();
        QMutexLocker lock(&self.mLock);
        delete std::exchange(self.mInstance, nullptr);
    }

    // Takes the shared object out; the caller finishes it outside the lock.
    static std::unique_ptr<T> take()
    {
        QZ_SharedInstance &self = slot();
        QMutexLocker lock(&self.mLock);
        return std::unique_ptr<T>(std::exchange(self.mInstance, nullptr));
    }

    QZ_SharedInstance(const QZ_SharedInstance &) = delete;
    QZ_SharedInstance &operator=(const QZ_SharedInstance &) = delete;

private:
    QZ_SharedInstance() = default;
    ~QZ_SharedInstance()
    {
        if constexpr (AtExit == QZ_AtExit::Destroy)
            delete mInstance;
    }

    static QZ_SharedInstance &slot()
    {
        static QZ_SharedInstance instance;
        return instance;
    }

    QMutex mLock;
    T *mInstance = nullptr;
};
