// The inner loop of audio_mix_bench's plain reference: one span of one player's interleaved
// stereo frames ramped into two planes. bench/CMakeLists.txt compiles this file once per
// set of flags worth trying (-O2 and -O3, each with the compiler's baseline vector width
// and with the width the library's kernels are cloned for), each under its own name; the
// benchmark measures them all and holds the library against the fastest.
#ifndef KVX_REFERENCE_LOOP
#error "KVX_REFERENCE_LOOP names the function this build of the loop defines"
#endif

void KVX_REFERENCE_LOOP(float *__restrict l, float *__restrict r, const float *__restrict src,
                        int n, float gl, float gr, float stepL, float stepR)
{
    for (int i = 0; i < n; ++i) {
        l[i] += (gl + stepL * float(i)) * src[2 * i];
        r[i] += (gr + stepR * float(i)) * src[2 * i + 1];
    }
}
