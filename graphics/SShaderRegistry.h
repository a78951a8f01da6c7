#pragma once
#include <map>
#include <string>

#include "graphics/Forward.h"

// The effect classes registered with the graphics device, each with the
// registration text it was registered with. The device keeps it under its
// device lock; releasing the device forgets every class.
class SShaderRegistry {
public:
    // The registration text of a registered class; null when it is not.
    const std::u16string* GetEffectProperties(int number) const;
    // False when the class is registered already.
    bool Register(int number, std::u16string xml);
    void UnregisterAll() { m_classes.clear(); }
    int GetCount() const { return int(m_classes.size()); }

private:
    std::map<int, std::u16string> m_classes;
};

// Registers the class of the id with the current graphics device. False for an
// id of no effect class (9, the chain container, any other identifier), without
// a created device, or when the registration fails.
bool RegisterShaderEffect(const GUID& classId);
