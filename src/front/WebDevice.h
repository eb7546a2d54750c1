// The browser's part of the device: the Vibration API where the browser has it, and the
// player's `prefers-reduced-motion`, read as the game starts.
#pragma once

namespace rt {
class Device;
}

void connectWebDevice(rt::Device& device);
