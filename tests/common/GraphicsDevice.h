#pragma once
#include <memory>

#include "graphics/SGpuApp.h"

// The graphics device as start-up makes it, for the life of the fixture, when
// the test program has none of its own.
class GraphicsDevice {
protected:
    GraphicsDevice() {
        if (GpuApp) return;
        m_device = std::make_unique<SGpuApp>();
        m_device->CreateDevice();
    }

private:
    std::unique_ptr<SGpuApp> m_device;
};
