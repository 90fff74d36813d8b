import { describe, expect, it } from 'vitest';
import { fontChoices, lineSpacings, numberOr, settingsWithPresets, type CompilePreset } from './compileModel';

const presets: CompilePreset[] = [
  { id: 'writing_format', label: 'Writing Format', description: '', settings: { preset: 'writing_format', font_size: 13, margin: 1 } },
  { id: 'screenplay', label: 'Screenplay', description: '', settings: { preset: 'screenplay', font_size: 12, margin: 1.5 } },
];

describe('compile settings', () => {
  it('meets remembered settings with the presets', () => {
    expect(settingsWithPresets(null, presets)).toEqual(presets[0].settings);
    expect(settingsWithPresets({ preset: 'screenplay', font_size: 14 }, presets)).toEqual({ preset: 'screenplay', font_size: 14, margin: 1.5 });
    expect(settingsWithPresets({ preset: 'writing_format', font_size: 20 }, presets)).toEqual(presets[0].settings);
    expect(settingsWithPresets({ preset: 'x' }, [])).toEqual({ preset: 'x' });
  });

  it('offers sorted spacings and fonts without repeats, and keeps number fields sane', () => {
    expect(lineSpacings(1.25)).toEqual([1, 1.15, 1.25, 1.3, 1.5, 2]);
    expect(lineSpacings(2)).toEqual([1, 1.15, 1.3, 1.5, 2]);
    expect(fontChoices('Georgia')[0]).toBe('Georgia');
    expect(fontChoices('Georgia')).toHaveLength(6);
    expect([numberOr('', 12), numberOr('abc', 1), numberOr('3.5', 0)]).toEqual([12, 1, 3.5]);
  });
});
