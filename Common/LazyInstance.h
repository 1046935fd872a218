// LazyInstance.h: CLazyInstance<T>, the one object of a process-wide store
// class T. It is made on first use, without a lock: start-up asks for it on
// the user-interface thread before any other thread could.
//
// T derives from CLazyInstance<T> and makes it a friend, so that T's own
// constructor and destructor can stay private:
//     class CStore : public CLazyInstance<CStore> {
//         friend class CLazyInstance<CStore>;
//         ...
// Deleting the instance, by DeleteInstance or by a delete of the pointer
// GetInstance gave, forgets it: the next GetInstance makes a new one.
#pragma once

template <class T> class CLazyInstance {
public:
    static T* GetInstance() {
        if (s_instance == nullptr)
            s_instance = new T;
        return FindInstance();
    }
    // Deletes the instance; nothing when there is none.
    static void DeleteInstance() { delete FindInstance(); }

    CLazyInstance(const CLazyInstance&) = delete;
    CLazyInstance& operator=(const CLazyInstance&) = delete;

protected:
    CLazyInstance() = default;
    ~CLazyInstance() {
        if (s_instance == this)
            s_instance = nullptr;
    }
    // The instance, without making one; null when there is none.
    static T* FindInstance() { return static_cast<T*>(s_instance); }

private:
    static CLazyInstance* s_instance;
};

template <class T> CLazyInstance<T>* CLazyInstance<T>::s_instance = nullptr;
