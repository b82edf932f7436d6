#include "xaudio/lib/InfoChunk.h"

#include "riff/InfoList.h"

std::string infoListChunk(const SourceTags& tags)
{
    return riff::infoListChunk({
        {riff::fourCC("INAM"), tags.title},
        {riff::fourCC("IART"), tags.artist},
        {riff::fourCC("IPRD"), tags.album},
        {riff::fourCC("ICRD"), tags.year},
        {riff::fourCC("ICMT"), tags.comment},
        {riff::fourCC("ITRK"), tags.track},
        {riff::fourCC("IGNR"), tags.genre},
    });
}
