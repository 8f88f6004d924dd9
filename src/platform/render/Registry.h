// The live instances of one component type in creation order, so the renderer never scans every object.
#pragma once
#include <algorithm>
#include <vector>

namespace engine {

template <class T>
class Registry {
public:
    static std::vector<T*>& All() {
        static std::vector<T*> items;
        return items;
    }
    static void Add(T* t) { All().push_back(t); }
    static void Remove(T* t) {
        auto& v = All();
        v.erase(std::remove(v.begin(), v.end(), t), v.end());
    }
};

}  // namespace engine
