/*
 * Turns a route into legs by finding which of the four moves joins each pair of places, and adding
 * to the last leg while the heading stays the same.
 */
#include "maze/route.h"

std::vector<Leg> Legs(const std::vector<Place>& route) {
    std::vector<Leg> legs;
    for (size_t i = 1; i < route.size(); i++) {
        for (int heading = 0; heading < HEADINGS; heading++) {
            // A pair not one step apart matches no heading and adds nothing;
            // (0,0),(1,0),(2,0),(2,1) gives RIGHT 2, DOWN 1.
            if (Moved(route[i - 1], heading) == route[i]) {
                if (!legs.empty() && legs.back().heading == static_cast<Heading>(heading)) {
                    legs.back().moves++;
                } else {
                    legs.push_back({static_cast<Heading>(heading), 1});
                }
                break;
            }
        }
    }
    return legs;
}
