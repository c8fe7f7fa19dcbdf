#pragma once
// A lazily created process-wide instance of a plain class: `class Foo : public Singletion<Foo>`.
// The instance is made on first use with the parameterless constructor, then Init() runs.
#include <memory>

namespace LumBasic::Common {

template <typename T>
class Singletion {
public:
    static T& Instance() {
        if (!m_instance) {
            m_instance.reset(new T());
            m_instance->Init();
        }
        return *m_instance;
    }

    virtual ~Singletion() = default;
    virtual void Init() {}

protected:
    Singletion() = default;
    Singletion(const Singletion&) = delete;
    Singletion& operator=(const Singletion&) = delete;

    static inline std::unique_ptr<T> m_instance;
};

}  // namespace LumBasic::Common
