#pragma once
// Whoever runs a write, as the document asks it before the write first changes the device:
// refuses, and counts the questions. The write then ends with the text of "WRITE_CANCELLED".

#include "model/ZelConfigXml.h"

namespace zel::test {

class RefusedDeviceChange {
public:
    explicit RefusedDeviceChange(TZelConfigXml& document) : document_(document) {
        document_.BeforeDeviceChange = [this] {
            ++asked;
            return false;
        };
    }
    ~RefusedDeviceChange() { document_.BeforeDeviceChange = nullptr; }
    RefusedDeviceChange(const RefusedDeviceChange&) = delete;
    RefusedDeviceChange& operator=(const RefusedDeviceChange&) = delete;

    int asked = 0;

private:
    TZelConfigXml& document_;
};

}  // namespace zel::test
