import { afterEach, describe, expect, it } from 'vitest';
import { setTransport } from '../api/invoke';
import { dataUrlToBlob, loadWallpaper } from './wallpaper';

afterEach(() => setTransport(null));

describe('dataUrlToBlob', () => {
  it('decodes the bytes and keeps the type', async () => {
    const blob = dataUrlToBlob('data:image/png;base64,AAEC/w==');
    expect(blob.type).toBe('image/png');
    expect([...new Uint8Array(await blob.arrayBuffer())]).toEqual([0, 1, 2, 255]);
  });

  it.each(['image/png;base64,AAEC', 'data:image/png,AAEC', 'data:image/png;base64,@@@'])('refuses %j', (url) => {
    let thrown: unknown = null;
    try {
      dataUrlToBlob(url);
    } catch (reason) {
      thrown = reason;
    }
    expect(thrown).toBe('The image could not be read.');
  });
});

describe('loadWallpaper', () => {
  it('asks the core again after a failed load', async () => {
    let asked = 0;
    setTransport(async () => {
      asked++;
      return JSON.stringify({ err: 'invalid wallpaper name: x' });
    });
    await expect(loadWallpaper('x')).rejects.toBe('invalid wallpaper name: x');
    await expect(loadWallpaper('x')).rejects.toBe('invalid wallpaper name: x');
    expect(asked).toBe(2);
  });
});
