#pragma once
// One reach of a section: a stretch of channel with a riparian forest on
// either bank. (Name and the collection fields for now.)

#include <string>

namespace qb {

class Reach {
public:
    std::string m_Name;            // from the basin file
    float m_Length = 0.0f;         // m
    float m_Width = 0.0f;          // m, bank-full width
    int m_PrevChanCount = 0;       // log counts at the previous collection
    int m_PrevTotalCount = 0;
    float m_PrevChanVolume = 0.0f;   // m3 at the previous collection
    float m_PrevTotalVolume = 0.0f;  // m3
};

}  // namespace qb
